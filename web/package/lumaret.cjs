// SPDX-License-Identifier: GPL-3.0-or-later
// The package's CommonJS entry: require('lumaret') gives the engine loaded and ready, since the
// WebAssembly module is compiled synchronously here (Node only).
'use strict';
const { readFileSync } = require('node:fs');
const { join } = require('node:path');
const createLumaretEngine = require('./lumaret-engine.cjs');
const { bindEngine, letterSets, scripts } = require('./engine-api.cjs');

const bytes = readFileSync(join(__dirname, 'lumaret-engine.wasm'));
// The engine fills in the object it is given; with the instance made at once, it is ready when
// the call returns.
const engine = {
    instantiateWasm(imports, receive) {
        const instance = new WebAssembly.Instance(new WebAssembly.Module(bytes), imports);
        receive(instance);
        return instance.exports;
    },
};
createLumaretEngine(engine);
if (typeof engine._lumaret_convert !== 'function') throw new Error('lumaret: the WebAssembly engine did not start');

module.exports = { ...bindEngine(engine), letterSets, scripts };

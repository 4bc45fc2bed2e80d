// SPDX-License-Identifier: GPL-3.0-or-later
// The Python module's native part, lumaret._lumaret: Python's strings and bytes to the
// engine's UTF-16 and back, the errors as Python exceptions, and the conversions run without
// the interpreter lock so that threads convert in parallel. The public functions, with their
// signatures and help, are lumaret/__init__.py's.
#include "python/engine_calls.h"

#include "lumaret/Version.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace py = pybind11;
using namespace lumaret::python;

namespace {

bool IsSurrogate(char16_t u) noexcept {
    return static_cast<char16_t>(u - 0xD800) < 0x800;
}

/// The first surrogate among the units, or n. Blocks are tested without a branch per unit, so
/// that the compiler can test many units at once.
std::size_t FindSurrogate(const char16_t *units, std::size_t n) noexcept {
    constexpr std::size_t kBlock = 1024;
    for (std::size_t begin = 0; begin < n; begin += kBlock) {
        const std::size_t end = std::min(n, begin + kBlock);
        unsigned found = 0;
        for (std::size_t i = begin; i < end; ++i)
            found |= IsSurrogate(units[i]);
        if (found != 0)
            for (std::size_t i = begin; i < end; ++i)
                if (IsSurrogate(units[i]))
                    return i;
    }
    return n;
}

std::string TypeName(py::handle object) {
    return Py_TYPE(object.ptr())->tp_name;
}

/// A Python str as UTF-16 code units. Read without the interpreter lock: the string is
/// immutable and the caller holds a reference to it.
class Utf16Source {
  public:
    explicit Utf16Source(py::handle text)
        : object_(text.ptr()), length_(PyUnicode_GET_LENGTH(text.ptr())),
          kind_(PyUnicode_KIND(text.ptr())), data_(PyUnicode_DATA(text.ptr())) {}

    /// The units, or false when the string holds a lone surrogate (at LoneSurrogate()).
    [[nodiscard]] bool Read() {
        const auto n = static_cast<std::size_t>(length_);
        if (kind_ == PyUnicode_1BYTE_KIND) {
            const auto *in = static_cast<const Py_UCS1 *>(data_);
            copy_.assign(in, in + n);
            view_ = copy_;
            return true;
        }
        if (kind_ == PyUnicode_2BYTE_KIND) {
            // Stored as UTF-16 already; any surrogate in it stands alone.
            const auto *in = reinterpret_cast<const char16_t *>(data_);
            if (const std::size_t at = FindSurrogate(in, n); at != n)
                return Fail(at);
            view_ = std::u16string_view(in, n);
            return true;
        }
        const auto *in = static_cast<const Py_UCS4 *>(data_);
        copy_.reserve(n + n / 8);
        for (std::size_t i = 0; i < n; ++i) {
            const Py_UCS4 c = in[i];
            if ((c & 0xFFFFF800) == 0xD800)
                return Fail(i);
            if (c < 0x10000) {
                copy_.push_back(static_cast<char16_t>(c));
            } else {
                copy_.push_back(static_cast<char16_t>(0xD7C0 + (c >> 10)));
                copy_.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
            }
        }
        view_ = copy_;
        return true;
    }

    [[nodiscard]] std::u16string_view Units() const noexcept { return view_; }

    /// Raises the UnicodeEncodeError of a lone surrogate, with the lock held.
    [[noreturn]] void RaiseLoneSurrogate() const {
        PyObject *error =
            PyObject_CallFunction(PyExc_UnicodeEncodeError, "sOnns", "utf-16", object_, surrogate_,
                                  surrogate_ + 1, "a lone surrogate cannot be converted");
        if (error != nullptr) {
            PyErr_SetObject(PyExc_UnicodeEncodeError, error);
            Py_DECREF(error);
        }
        throw py::error_already_set();
    }

  private:
    bool Fail(std::size_t at) {
        surrogate_ = static_cast<Py_ssize_t>(at);
        return false;
    }

    PyObject *object_;
    Py_ssize_t length_;
    int kind_;
    const void *data_;
    std::u16string copy_;
    std::u16string_view view_;
    Py_ssize_t surrogate_ = -1;
};

/// Asks the kernel for huge pages under a large buffer that is about to be written: a fresh
/// buffer of many MiB otherwise takes a page fault every 4 KiB, which costs about as much as
/// copying the text into it. Only the whole huge pages inside it are asked for.
void PreferHugePages(void *data, std::size_t size) noexcept {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHuge = 2u << 20;
    if (size < 4 * kHuge)
        return;
    const auto at = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (at + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = (at + size) & ~(kHuge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

/// A Python str of UTF-16 code units; a pair of surrogates is one character.
py::str ToPython(std::u16string_view units) {
    const auto n = static_cast<Py_ssize_t>(units.size());
    // Python keeps a str of characters up to U+00FF one byte each, else two, or four with
    // characters beyond the BMP (which pairs of surrogates are). Most converted text takes
    // two: it is copied so at once, and seen while copied.
    PyObject *text = PyUnicode_New(n, 0xFFFF);
    if (text == nullptr)
        throw py::error_already_set();
    auto *out = static_cast<char16_t *>(PyUnicode_DATA(text));
    PreferHugePages(out, units.size() * 2);
    unsigned high = 0, pairs = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        out[i] = u;
        high |= u & 0xFF00u;
        pairs |= IsSurrogate(u);
    }
    if (high != 0 && pairs == 0)
        return py::reinterpret_steal<py::str>(text);
    Py_DECREF(text);
    if (pairs != 0) {
        int order = std::endian::native == std::endian::little ? -1 : 1;
        text = PyUnicode_DecodeUTF16(reinterpret_cast<const char *>(units.data()), n * 2,
                                     "surrogatepass", &order);
    } else {
        text = PyUnicode_New(n, 0xFF);
        if (text != nullptr) {
            auto *bytes = static_cast<Py_UCS1 *>(PyUnicode_DATA(text));
            for (const char16_t u : units)
                *bytes++ = static_cast<Py_UCS1>(u);
        }
    }
    if (text == nullptr)
        throw py::error_already_set();
    return py::reinterpret_steal<py::str>(text);
}

/// The name in an argument that must be a str (a Script or LetterSet is one).
std::string NameArgument(py::handle value, const char *argument, const char *what) {
    if (!PyUnicode_Check(value.ptr()))
        throw py::type_error(std::string(argument) + " must be " + what + ", not " +
                             TypeName(value));
    return value.cast<std::string>();
}

std::string Choices(const std::vector<std::string> &names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return text;
}

ScriptKind ScriptArgument(py::handle value, const char *argument) {
    const std::string name = NameArgument(value, argument, "a script name (str or lumaret.Script)");
    if (const auto script = ParseScript(name))
        return *script;
    throw py::value_error(std::string(argument) + ": unknown script '" + name + "' (choose " +
                          Choices(ScriptNames()) + ", or a, l, t, k)");
}

Direction DirectionArgument(py::handle source, py::handle target, py::handle letters,
                            bool keepMarkup = false) {
    Direction direction;
    direction.keepMarkup = keepMarkup;
    direction.source = ScriptArgument(source, "source");
    direction.target = ScriptArgument(target, "target");
    const std::string name =
        NameArgument(letters, "letters", "a letter set name (str or lumaret.LetterSet)");
    const auto set = ParseLetterSet(name);
    if (!set)
        throw py::value_error("letters: unknown letter set '" + name + "' (choose " +
                              Choices(LetterSetNames()) + ")");
    direction.letters = *set;
    return direction;
}

[[noreturn]] void RaiseBadUtf8(py::handle bytes, std::size_t at) {
    PyObject *error = PyObject_CallFunction(PyExc_UnicodeDecodeError, "sOnns", "utf-8", bytes.ptr(),
                                            static_cast<Py_ssize_t>(at),
                                            static_cast<Py_ssize_t>(at + 1), "invalid UTF-8");
    if (error != nullptr) {
        PyErr_SetObject(PyExc_UnicodeDecodeError, error);
        Py_DECREF(error);
    }
    throw py::error_already_set();
}

void RequireText(py::handle text, const char *function) {
    if (!PyUnicode_Check(text.ptr()) && !PyBytes_Check(text.ptr()))
        throw py::type_error(std::string(function) + "(): text must be str or bytes (UTF-8), not " +
                             TypeName(text));
}

/// Runs body over the UTF-16 form of text (str, or bytes in UTF-8) without the interpreter
/// lock; body returns what it makes, still without Python objects.
template <typename Body> auto WithUnits(py::handle text, const char *function, Body &&body) {
    RequireText(text, function);
    if (PyUnicode_Check(text.ptr())) {
        Utf16Source source(text);
        bool read = false;
        decltype(body(std::u16string_view())) result;
        {
            py::gil_scoped_release unlocked;
            read = source.Read();
            if (read)
                result = body(source.Units());
        }
        if (!read)
            source.RaiseLoneSurrogate();
        return result;
    }
    const std::string_view bytes(PyBytes_AS_STRING(text.ptr()),
                                 static_cast<std::size_t>(PyBytes_GET_SIZE(text.ptr())));
    Decoded decoded;
    decltype(body(std::u16string_view())) result;
    {
        py::gil_scoped_release unlocked;
        decoded = DecodeUtf8(bytes);
        if (!decoded.badByte)
            result = body(decoded.text);
    }
    if (decoded.badByte)
        RaiseBadUtf8(text, *decoded.badByte);
    return result;
}

py::object Convert(py::handle text, py::handle source, py::handle target, py::handle letters,
                   bool keepMarkup) {
    const Direction direction = DirectionArgument(source, target, letters, keepMarkup);
    const bool isBytes = PyBytes_Check(text.ptr());
    if (isBytes) {
        std::string out = WithUnits(text, "convert", [&](std::u16string_view units) {
            return EncodeUtf8(ConvertText(units, direction));
        });
        return py::bytes(out);
    }
    const std::u16string out = WithUnits(
        text, "convert", [&](std::u16string_view units) { return ConvertText(units, direction); });
    return ToPython(out);
}

py::list Losses(py::handle text, py::handle source, py::handle target, py::handle letters,
                bool keepMarkup) {
    const Direction direction = DirectionArgument(source, target, letters, keepMarkup);
    const auto losses = WithUnits(
        text, "losses", [&](std::u16string_view units) { return FindLosses(units, direction); });
    py::list list;
    for (const Loss &loss : losses)
        list.append(py::make_tuple(
            loss.line, loss.column,
            py::reinterpret_steal<py::str>(PyUnicode_FromOrdinal(static_cast<int>(loss.character))),
            loss.dropped));
    return list;
}

py::tuple Guess(py::handle text) {
    std::string reason;
    const auto script = WithUnits(text, "guess_script", [&](std::u16string_view units) {
        return GuessScript(units, reason);
    });
    if (!script)
        return py::make_tuple(py::none(), reason);
    return py::make_tuple(ScriptNames()[static_cast<std::size_t>(*script)], reason);
}

/// Code point indices, as Python counts, and UTF-16 unit offsets, as the engine counts.
std::size_t UnitOffset(std::u16string_view units, Py_ssize_t index) {
    std::size_t unit = 0;
    for (Py_ssize_t i = 0; i < index && unit < units.size(); ++i)
        unit += (units[unit] & 0xFC00) == 0xD800 && unit + 1 < units.size() ? 2 : 1;
    return unit;
}
Py_ssize_t CodePointIndex(std::u16string_view units, std::size_t offset) {
    Py_ssize_t index = 0;
    for (std::size_t unit = 0; unit < offset && unit < units.size(); ++index)
        unit += (units[unit] & 0xFC00) == 0xD800 && unit + 1 < units.size() ? 2 : 1;
    return index;
}

/// lumaret.WordMap: which stretch of a line became which stretch of its conversion.
class PyWordMap {
  public:
    PyWordMap(py::handle line, py::handle source, py::handle target, py::handle letters)
        : map_(Build(line, DirectionArgument(source, target, letters))) {}

    py::str Line() const { return ToPython(map_.Line()); }
    py::str Converted() const { return ToPython(map_.Converted()); }

    py::tuple ToConverted(Py_ssize_t start, Py_ssize_t end) const {
        return Map(start, end, map_.Line(), map_.Converted(),
                   &lumaret::engine::WordMap::ToConverted);
    }
    py::tuple ToSource(Py_ssize_t start, Py_ssize_t end) const {
        return Map(start, end, map_.Converted(), map_.Line(), &lumaret::engine::WordMap::ToSource);
    }

  private:
    static lumaret::engine::WordMap Build(py::handle line, const Direction &direction) {
        if (!PyUnicode_Check(line.ptr()))
            throw py::type_error("word_map(): line must be str, not " + TypeName(line));
        Utf16Source source(line);
        if (!source.Read())
            source.RaiseLoneSurrogate();
        if (source.Units().find_first_of(u"\r\n") != std::u16string_view::npos)
            throw py::value_error("word_map(): line must hold no line break (CR or LF)");
        return MapWords(source.Units(), direction);
    }

    py::tuple
    Map(Py_ssize_t start, Py_ssize_t end, std::u16string_view from, std::u16string_view to,
        lumaret::engine::TextSpan (lumaret::engine::WordMap::*map)(lumaret::engine::TextSpan)
            const) const {
        const Py_ssize_t length = CodePointIndex(from, from.size());
        if (start < 0 || end < start || end > length)
            throw py::value_error("the span " + std::to_string(start) + ":" + std::to_string(end) +
                                  " is not within 0:" + std::to_string(length));
        const auto span = (map_.*map)({UnitOffset(from, start), UnitOffset(from, end)});
        return py::make_tuple(CodePointIndex(to, span.Begin), CodePointIndex(to, span.End));
    }

    lumaret::engine::WordMap map_;
};

lumaret::text::TextEncoding EncodingArgument(const std::string &name) {
    const auto encoding = lumaret::text::ParseEncodingName(name);
    if (!encoding)
        throw py::value_error("unknown encoding '" + name +
                              "' (choose utf-8, utf-16le or utf-16be)");
    return *encoding;
}

/// Reads up to n bytes of path from offset into `into`; the bytes read, or -1 with errno set.
ssize_t ReadRange(const std::string &path, std::uint64_t offset, std::size_t n,
                  unsigned char *into) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = pread(fd, into + got, n - got, static_cast<off_t>(offset + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            if (r < 0) {
                const int error = errno;
                close(fd);
                errno = error;
                return -1;
            }
            break;
        }
        got += static_cast<std::size_t>(r);
    }
    close(fd);
    return static_cast<ssize_t>(got);
}

/// Writes mark and data into a new file at path; false with errno set.
bool WriteNewFile(const std::string &path, std::string_view mark, const unsigned char *data,
                  std::size_t size) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    auto writeAll = [fd](const unsigned char *p, std::size_t n) {
        while (n > 0) {
            const ssize_t w = write(fd, p, n);
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                return false;
            p += w;
            n -= static_cast<std::size_t>(w);
        }
        return true;
    };
    const bool written =
        writeAll(reinterpret_cast<const unsigned char *>(mark.data()), mark.size()) &&
        writeAll(data, size);
    const int error = errno;
    if (close(fd) != 0 || !written) {
        errno = written ? errno : error;
        return false;
    }
    return true;
}

/// One piece of a file for the corpus command: the bytes [start, end) of path converted into
/// the new file out_path after mark. Gives (line feeds, error or None, losses); the error is
/// (line, column, what), and then nothing is written. The buffers stay with the thread for its
/// next piece.
py::tuple ConvertFilePiece(const std::string &path, std::uint64_t start, std::uint64_t end,
                           py::handle source, py::handle target, py::handle letters,
                           bool keepMarkup, const std::string &input, const std::string &output,
                           bool lossy, bool report, const std::string &outPath, py::bytes mark,
                           const std::string &format) {
    const Direction direction = DirectionArgument(source, target, letters, keepMarkup);
    PieceOptions options;
    options.input = EncodingArgument(input);
    options.output = EncodingArgument(output);
    options.lossy = lossy;
    options.report = report;
    if (end < start)
        throw py::value_error("convert_piece(): the piece ends before it starts");
    const std::string markBytes = mark;
    thread_local PieceScratch scratch;
    PieceResult result;
    const char *failedPath = nullptr;
    bool changed = false;
    {
        py::gil_scoped_release unlocked;
        const auto size = static_cast<std::size_t>(end - start);
        unsigned char *const data = scratch.input.Reserve(size);
        const ssize_t got = ReadRange(path, start, size, data);
        if (got < 0) {
            failedPath = path.c_str();
        } else if (static_cast<std::size_t>(got) != size) {
            changed = true;
        } else if (!format.empty()) {
            // A document is one piece: the whole file.
            auto document = ConvertDocument(
                format, std::string_view(reinterpret_cast<const char *>(data), size), direction);
            result.failed = document.failed;
            result.errorLine = document.errorLine;
            result.errorColumn = document.errorColumn;
            result.errorWhat = std::move(document.errorWhat);
            if (!result.failed &&
                !WriteNewFile(outPath, "",
                              reinterpret_cast<const unsigned char *>(document.bytes.data()),
                              document.bytes.size()))
                failedPath = outPath.c_str();
        } else {
            result = ConvertPiece(std::string_view(reinterpret_cast<const char *>(data), size),
                                  direction, options, scratch);
            if (!result.failed &&
                !WriteNewFile(outPath, markBytes, scratch.output.Data(), result.size))
                failedPath = outPath.c_str();
        }
    }
    if (failedPath != nullptr) {
        PyErr_SetFromErrnoWithFilename(PyExc_OSError, failedPath);
        throw py::error_already_set();
    }
    if (changed)
        return py::make_tuple(0, py::make_tuple(1, 1, "changed while being read"), py::list());
    py::object error = py::none();
    if (result.failed)
        error = py::make_tuple(result.errorLine, result.errorColumn, result.errorWhat);
    py::list losses;
    for (const Loss &loss : result.losses)
        losses.append(py::make_tuple(loss.line, loss.column,
                                     static_cast<std::uint32_t>(loss.character), loss.dropped));
    return py::make_tuple(result.lines, error, losses);
}

/// The encoding a file's first bytes announce and the length of its mark: ("utf-8", 0)
/// without one.
py::tuple ByteOrderMarkOf(py::bytes head) {
    const std::string_view bytes(PyBytes_AS_STRING(head.ptr()),
                                 static_cast<std::size_t>(PyBytes_GET_SIZE(head.ptr())));
    const auto mark = lumaret::text::DetectByteOrderMark(
        reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), true);
    const auto encoding = mark ? mark->encoding : lumaret::text::TextEncoding::Utf8;
    return py::make_tuple(std::string(lumaret::text::EncodingName(encoding)),
                          mark ? mark->length : 0);
}

py::bytes MarkBytes(const std::string &encoding) {
    return py::bytes(std::string(lumaret::text::ByteOrderMarkBytes(EncodingArgument(encoding))));
}

} // namespace

PYBIND11_MODULE(_lumaret, m) {
    m.doc() = "The native part of lumaret; use the functions of the lumaret package.";
    m.attr("__version__") = lumaret::kVersion;
    m.attr("SCRIPTS") = ScriptNames();
    m.attr("LETTER_SETS") = LetterSetNames();
    m.def("convert", &Convert);
    m.def("losses", &Losses);
    m.def("guess_script", &Guess);
    m.def("describe_character", [](std::uint32_t c) { return DescribeCharacter(c); });
    m.def("convert_piece", &ConvertFilePiece);
    m.def("byte_order_mark_of", &ByteOrderMarkOf);
    m.def("document_format_of", [](const std::string &path) { return DocumentFormatOf(path); });
    m.def("mark_bytes", &MarkBytes);
    py::class_<PyWordMap>(m, "WordMap",
                          "Which stretch of one line became which stretch of its conversion.\n\n"
                          "Positions are indices into the str, as Python counts them.")
        .def(py::init<py::object, py::object, py::object, py::object>(), py::arg("line"),
             py::arg("source"), py::arg("target"), py::arg("letters") = "classic",
             "Maps line (a str without line breaks) and its conversion.")
        .def_property_readonly("line", &PyWordMap::Line, "The line, as given.")
        .def_property_readonly("converted", &PyWordMap::Converted, "The line converted.")
        .def("to_converted", &PyWordMap::ToConverted, py::arg("start"), py::arg("end"),
             "The stretch (start, end) of converted that line[start:end] became.")
        .def("to_source", &PyWordMap::ToSource, py::arg("start"), py::arg("end"),
             "The stretch (start, end) of line that converted[start:end] came from.");
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ScriptMemoBase.h"

namespace lumaret::controls {

/// The single-line text field: the memo without wrapping, vertical scrolling or line breaks,
/// of fixed height, with a numbers-only mode and the text as an integer or SQL literal.
class TAbjCustomEdit : public TAbjCustomMemo {
    Q_OBJECT

  public:
    /// Creates an empty field 121 pixels wide, as high as one line of its font.
    explicit TAbjCustomEdit(QWidget *parent = nullptr);

    using TAbjCustomMemo::NumbersOnly;
    using TAbjCustomMemo::SetNumbersOnly;

    /// Upper bound of the numbers-only filter; 0 or less means none.
    [[nodiscard]] double MaxNumber() const noexcept { return FMaxNumber; }
    /// Stores the bound; it takes effect at the next change of the text.
    void SetMaxNumber(double value) { FMaxNumber = value; }
    /// A lower bound, stored only.
    [[nodiscard]] double MinNumber() const noexcept { return FMinNumber; }
    /// Stores the lower bound.
    void SetMinNumber(double value) { FMinNumber = value; }

    /// The trimmed text read as a number (0 when it is none), rounded half to even; the low
    /// 32 bits of the 64-bit result.
    [[nodiscard]] int AsInteger() const;
    /// Under NumbersOnly writes value in decimal; otherwise does nothing.
    void SetAsInteger(int value);
    /// The text unchanged under NumbersOnly, else as a quoted SQL literal.
    [[nodiscard]] QString AsSQLValue() const;

    /// The memo's filter switches with this field's MaxNumber.
    [[nodiscard]] TTextFilterOptions GetFilterOptions() const override;

  protected:
    /// Line breaks become spaces: the field holds one line.
    [[nodiscard]] QString AdjustIncomingText(const QString &text) const override;
    void changeEvent(QEvent *e) override;

  private:
    void FitHeight();

    double FMaxNumber = 0;
    double FMinNumber = 0;
};

} // namespace lumaret::controls

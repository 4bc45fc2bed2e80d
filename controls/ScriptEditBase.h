// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ScriptMemoBase.h"

namespace lumaret::controls {

/// The single-line text field: the memo without wrapping, vertical scrolling or line breaks,
/// of fixed height, with a numbers-only mode and the text as an integer or SQL literal.
class ScriptEditBase : public ScriptMemoBase {
    Q_OBJECT

  public:
    /// Creates an empty field 121 pixels wide, as high as one line of its font.
    explicit ScriptEditBase(QWidget *parent = nullptr);

    using ScriptMemoBase::numbersOnly;
    using ScriptMemoBase::setNumbersOnly;

    /// Upper bound of the numbers-only filter; 0 or less means none.
    [[nodiscard]] double maxNumber() const noexcept { return m_maxNumber; }
    /// Stores the bound; it takes effect at the next change of the text.
    void setMaxNumber(double value) { m_maxNumber = value; }
    /// A lower bound, stored only.
    [[nodiscard]] double minNumber() const noexcept { return m_minNumber; }
    /// Stores the lower bound.
    void setMinNumber(double value) { m_minNumber = value; }

    /// The trimmed text read as a number (0 when it is none), rounded half to even; the low
    /// 32 bits of the 64-bit result.
    [[nodiscard]] int asInteger() const;
    /// Under numbersOnly writes value in decimal; otherwise does nothing.
    void setAsInteger(int value);
    /// The text unchanged under numbersOnly, else as a quoted SQL literal.
    [[nodiscard]] QString asSqlValue() const;

    /// The memo's filter switches with this field's maxNumber.
    [[nodiscard]] TextFilterOptions filterOptions() const override;

  protected:
    /// Line breaks become spaces: the field holds one line.
    [[nodiscard]] QString adjustIncomingText(const QString &text) const override;
    void changeEvent(QEvent *e) override;

  private:
    void fitHeight();

    double m_maxNumber = 0;
    double m_minNumber = 0;
};

} // namespace lumaret::controls

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ControlTypes.h"

#include <QColor>
#include <QLabel>

namespace lumaret::controls {

/// A rectangle by its edges; Right and Bottom lie just outside it.
struct TLabelRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    friend bool operator==(const TLabelRect &, const TLabelRect &) = default;
};

/// Where a label draws its shadow, its caption and its frames.
struct TLabelPaintRects {
    TLabelRect Shadow;        ///< the caption's shadow copy
    TLabelRect Text;          ///< the caption
    TLabelRect Frame;         ///< outline of the border
    TLabelRect SelectedFrame; ///< outline of the selection frame
};

/// The rectangles of a label with client area client, pen width borderWidth and, when
/// vericalCenter is set, a caption block textHeight high.
[[nodiscard]] TLabelPaintRects LabelPaintRects(TLabelRect client, int borderWidth,
                                               bool vericalCenter, int textHeight) noexcept;

/// The text label: a caption with an optional shadow, vertical centring, a border and a
/// blue selection frame that at most one label among its siblings shows.
class TAbjLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QColor ShadowColor READ ShadowColor WRITE SetShadowColor)
    Q_PROPERTY(bool Border READ Border WRITE SetBorder)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(bool VericalCenter READ VericalCenter WRITE SetVericalCenter)
    Q_PROPERTY(bool Selected READ Selected WRITE SetSelected)
    Q_PROPERTY(lumaret::controls::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(lumaret::controls::TBiDiMode BiDiMode READ BiDiMode WRITE SetBiDiMode)
    Q_PROPERTY(bool WordWrap READ wordWrap WRITE setWordWrap)
    Q_PROPERTY(bool ShowAccelChar READ ShowAccelChar WRITE SetShowAccelChar)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE SetFontColor)
    // Data-binding attributes for forms: stored only.
    Q_PROPERTY(QString FieldName MEMBER FFieldName)
    Q_PROPERTY(bool TabStop MEMBER FTabStop)
    Q_PROPERTY(int TabOrder MEMBER FTabOrder)
    Q_PROPERTY(QString CaptionA MEMBER FCaptionA)
    Q_PROPERTY(QString CaptionL MEMBER FCaptionL)
    Q_PROPERTY(QString RecordSource MEMBER FRecordSource)
    Q_PROPERTY(QString Title MEMBER FTitle)
    Q_PROPERTY(QString Description MEMBER FDescription)
    Q_PROPERTY(QString DefaultValue MEMBER FDefaultValue)
    Q_PROPERTY(QString LookupControl MEMBER FLookupControl)
    Q_PROPERTY(QString LookupSourceName MEMBER FLookupSourceName)
    Q_PROPERTY(bool FieldReadOnly MEMBER FFieldReadOnly)
    Q_PROPERTY(bool ReadOnly MEMBER FReadOnly)
    Q_PROPERTY(bool KeepLastValue MEMBER FKeepLastValue)
    Q_PROPERTY(bool NumberOnly MEMBER FNumberOnly)
    Q_PROPERTY(int Size MEMBER FSize)
    Q_PROPERTY(int FieldType MEMBER FFieldType)
    Q_PROPERTY(int MaxNumber MEMBER FMaxNumber)

  public:
    /// Creates an empty label; TabOrder becomes the number of the parent's children.
    explicit TAbjLabel(QWidget *parent = nullptr);

    /// The caption ("&" marks an accelerator while ShowAccelChar is on).
    [[nodiscard]] QString Caption() const { return text(); }
    /// Sets and repaints the caption.
    void SetCaption(const QString &value) { setText(value); }

    /// Colour of the shadow; an invalid colour draws none.
    [[nodiscard]] QColor ShadowColor() const { return FShadowColor; }
    /// Stores the colour and repaints when it changed.
    void SetShadowColor(const QColor &value);
    /// Whether a frame is drawn around the label.
    [[nodiscard]] bool Border() const noexcept { return FBorder; }
    /// Stores the switch and repaints when it changed.
    void SetBorder(bool value);
    /// Colour of the frame.
    [[nodiscard]] QColor BorderColor() const { return FBorderColor; }
    /// Stores the colour and repaints when it changed.
    void SetBorderColor(const QColor &value);
    /// Pen width of the frames, and the inset of the caption from the edges.
    [[nodiscard]] int BorderWidth() const noexcept { return FBorderWidth; }
    /// Stores the width and repaints when it changed.
    void SetBorderWidth(int value);
    /// Whether the caption block is centred vertically.
    [[nodiscard]] bool VericalCenter() const noexcept { return FVericalCenter; }
    /// Stores the switch and repaints when it changed.
    void SetVericalCenter(bool value);
    /// Whether the blue selection frame is drawn (together with Border).
    [[nodiscard]] bool Selected() const noexcept { return FSelected; }
    /// Stores the state; selecting clears Selected on every sibling TAbjLabel.
    void SetSelected(bool value);

    /// Horizontal alignment of the caption (mirrored under bdRightToLeft).
    [[nodiscard]] TAlignment Alignment() const noexcept { return FAlignment; }
    /// Stores the alignment and repaints.
    void SetAlignment(TAlignment value);
    /// Reading order; bdRightToLeft reads right to left and mirrors the alignment.
    [[nodiscard]] TBiDiMode BiDiMode() const noexcept { return FBiDiMode; }
    /// Stores the mode and repaints.
    void SetBiDiMode(TBiDiMode value);
    /// Whether "&" marks an accelerator instead of standing for itself.
    [[nodiscard]] bool ShowAccelChar() const noexcept { return FShowAccelChar; }
    /// Stores the switch and repaints.
    void SetShowAccelChar(bool value);
    /// Whether the background is left unpainted.
    [[nodiscard]] bool Transparent() const noexcept { return FTransparent; }
    /// Stores the switch and repaints.
    void SetTransparent(bool value);
    /// Background colour; invalid means the palette's window colour.
    [[nodiscard]] QColor Color() const { return FColor; }
    /// Stores the colour and repaints.
    void SetColor(const QColor &value);
    /// Colour of the caption (the palette's window-text colour).
    [[nodiscard]] QColor FontColor() const;
    /// Sets the caption's colour.
    void SetFontColor(const QColor &value);

  signals:
    /// A mouse button went down over the label.
    void OnMouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                     QPoint Position);
    /// The left button was pressed and released over the label, or a label with the focus
    /// was pressed with Space or Enter.
    void OnClick(QObject *Sender);
    /// The mouse entered the label.
    void OnMouseEnter(QObject *Sender);
    /// The mouse left the label; once per exit.
    void OnMouseLeave(QObject *Sender);

  protected:
    /// Raises OnMouseLeave.
    virtual void DoMouseLeave();

    void paintEvent(QPaintEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    /// A label that takes the focus is clicked with Space or Enter, as a button is.
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

  private:
    [[nodiscard]] int TextFlags() const;

    QColor FShadowColor;
    bool FBorder = false;
    QColor FBorderColor = QColor(0x80, 0x80, 0x80);
    int FBorderWidth = 1;
    bool FVericalCenter = false;
    bool FSelected = false;
    TAlignment FAlignment = taLeftJustify;
    TBiDiMode FBiDiMode = bdLeftToRight;
    bool FShowAccelChar = true;
    bool FTransparent = false;
    QColor FColor;
    bool FMouseInside = false;
    bool FPressed = false;

    QString FFieldName;
    bool FTabStop = false;
    int FTabOrder = 0;
    QString FCaptionA;
    QString FCaptionL;
    QString FRecordSource;
    QString FTitle;
    QString FDescription;
    QString FDefaultValue;
    QString FLookupControl;
    QString FLookupSourceName;
    bool FFieldReadOnly = false;
    bool FReadOnly = false;
    bool FKeepLastValue = false;
    bool FNumberOnly = false;
    int FSize = 0;
    int FFieldType = 0;
    int FMaxNumber = 0;
};

} // namespace lumaret::controls

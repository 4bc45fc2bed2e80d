// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "controls/ControlTypes.h"

#include <QColor>
#include <QLabel>

namespace lumaret::controls {

/// A rectangle by its edges; Right and Bottom lie just outside it.
struct LabelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const LabelRect &, const LabelRect &) = default;
};

/// Where a label draws its shadow, its caption and its frames.
struct LabelRects {
    LabelRect shadow;        ///< the caption's shadow copy
    LabelRect text;          ///< the caption
    LabelRect frame;         ///< outline of the border
    LabelRect selectedFrame; ///< outline of the selection frame
};

/// The rectangles of a label with client area client, pen width borderWidth and, when
/// vericalCenter is set, a caption block textHeight high.
[[nodiscard]] LabelRects LabelPaintRects(LabelRect client, int borderWidth, bool vericalCenter,
                                         int textHeight) noexcept;

/// The text label: a caption with an optional shadow, vertical centring, a border and a
/// blue selection frame that at most one label among its siblings shows.
class ScriptLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor)
    Q_PROPERTY(bool border READ border WRITE setBorder)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(bool verticalCenter READ verticalCenter WRITE setVerticalCenter)
    Q_PROPERTY(bool selected READ selected WRITE setSelected)
    Q_PROPERTY(
        lumaret::controls::TextAlignment textAlignment READ textAlignment WRITE setTextAlignment)
    Q_PROPERTY(lumaret::controls::BiDiMode biDiMode READ biDiMode WRITE setBiDiMode)
    Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)
    Q_PROPERTY(bool showAccelChar READ showAccelChar WRITE setShowAccelChar)
    Q_PROPERTY(bool transparent READ transparent WRITE setTransparent)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    // Data-binding attributes for forms: stored only.
    Q_PROPERTY(QString fieldName MEMBER m_fieldName)
    Q_PROPERTY(bool tabStop MEMBER m_tabStop)
    Q_PROPERTY(int tabOrder MEMBER m_tabOrder)
    Q_PROPERTY(QString captionA MEMBER m_captionA)
    Q_PROPERTY(QString captionL MEMBER m_captionL)
    Q_PROPERTY(QString recordSource MEMBER m_recordSource)
    Q_PROPERTY(QString title MEMBER m_title)
    Q_PROPERTY(QString description MEMBER m_description)
    Q_PROPERTY(QString defaultValue MEMBER m_defaultValue)
    Q_PROPERTY(QString lookupControl MEMBER m_lookupControl)
    Q_PROPERTY(QString lookupSourceName MEMBER m_lookupSourceName)
    Q_PROPERTY(bool fieldReadOnly MEMBER m_fieldReadOnly)
    Q_PROPERTY(bool readOnly MEMBER m_readOnly)
    Q_PROPERTY(bool keepLastValue MEMBER m_keepLastValue)
    Q_PROPERTY(bool numberOnly MEMBER m_numberOnly)
    Q_PROPERTY(int fieldSize MEMBER m_size)
    Q_PROPERTY(int fieldType MEMBER m_fieldType)
    Q_PROPERTY(int maxNumber MEMBER m_maxNumber)

  public:
    /// Creates an empty label; TabOrder becomes the number of the parent's children.
    explicit ScriptLabel(QWidget *parent = nullptr);

    /// The caption ("&" marks an accelerator while showAccelChar is on).
    [[nodiscard]] QString caption() const { return text(); }
    /// Sets and repaints the caption.
    void setCaption(const QString &value) { setText(value); }

    /// Colour of the shadow; an invalid colour draws none.
    [[nodiscard]] QColor shadowColor() const { return m_shadowColor; }
    /// Stores the colour and repaints when it changed.
    void setShadowColor(const QColor &value);
    /// Whether a frame is drawn around the label.
    [[nodiscard]] bool border() const noexcept { return m_border; }
    /// Stores the switch and repaints when it changed.
    void setBorder(bool value);
    /// Colour of the frame.
    [[nodiscard]] QColor borderColor() const { return m_borderColor; }
    /// Stores the colour and repaints when it changed.
    void setBorderColor(const QColor &value);
    /// Pen width of the frames, and the inset of the caption from the edges.
    [[nodiscard]] int borderWidth() const noexcept { return m_borderWidth; }
    /// Stores the width and repaints when it changed.
    void setBorderWidth(int value);
    /// Whether the caption block is centred vertically.
    [[nodiscard]] bool verticalCenter() const noexcept { return m_verticalCenter; }
    /// Stores the switch and repaints when it changed.
    void setVerticalCenter(bool value);
    /// Whether the blue selection frame is drawn (together with Border).
    [[nodiscard]] bool selected() const noexcept { return m_selected; }
    /// Stores the state; selecting clears Selected on every sibling ScriptLabel.
    void setSelected(bool value);

    /// Horizontal alignment of the caption (mirrored under bdRightToLeft).
    [[nodiscard]] TextAlignment textAlignment() const noexcept { return m_textAlignment; }
    /// Stores the alignment and repaints.
    void setTextAlignment(TextAlignment value);
    /// Reading order; bdRightToLeft reads right to left and mirrors the alignment.
    [[nodiscard]] BiDiMode biDiMode() const noexcept { return m_biDiMode; }
    /// Stores the mode and repaints.
    void setBiDiMode(BiDiMode value);
    /// Whether "&" marks an accelerator instead of standing for itself.
    [[nodiscard]] bool showAccelChar() const noexcept { return m_showAccelChar; }
    /// Stores the switch and repaints.
    void setShowAccelChar(bool value);
    /// Whether the background is left unpainted.
    [[nodiscard]] bool transparent() const noexcept { return m_transparent; }
    /// Stores the switch and repaints.
    void setTransparent(bool value);
    /// Background colour; invalid means the palette's window colour.
    [[nodiscard]] QColor color() const { return m_color; }
    /// Stores the colour and repaints.
    void setColor(const QColor &value);
    /// Colour of the caption (the palette's window-text colour).
    [[nodiscard]] QColor fontColor() const;
    /// Sets the caption's colour.
    void setFontColor(const QColor &value);

  signals:
    /// A mouse button went down over the label.
    void mousePressed(QObject *emitter, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                      QPoint position);
    /// The left button was pressed and released over the label, or a label with the focus
    /// was pressed with Space or Enter.
    void activated(QObject *emitter);
    /// The mouse entered the label.
    void mouseEntered(QObject *emitter);
    /// The mouse left the label; once per exit.
    void mouseLeft(QObject *emitter);

  protected:
    /// Raises mouseLeft.
    virtual void handleMouseLeave();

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
    [[nodiscard]] int textFlags() const;

    QColor m_shadowColor;
    bool m_border = false;
    QColor m_borderColor = QColor(0x80, 0x80, 0x80);
    int m_borderWidth = 1;
    bool m_verticalCenter = false;
    bool m_selected = false;
    TextAlignment m_textAlignment = taLeftJustify;
    BiDiMode m_biDiMode = bdLeftToRight;
    bool m_showAccelChar = true;
    bool m_transparent = false;
    QColor m_color;
    bool m_mouseInside = false;
    bool m_pressed = false;

    QString m_fieldName;
    bool m_tabStop = false;
    int m_tabOrder = 0;
    QString m_captionA;
    QString m_captionL;
    QString m_recordSource;
    QString m_title;
    QString m_description;
    QString m_defaultValue;
    QString m_lookupControl;
    QString m_lookupSourceName;
    bool m_fieldReadOnly = false;
    bool m_readOnly = false;
    bool m_keepLastValue = false;
    bool m_numberOnly = false;
    int m_size = 0;
    int m_fieldType = 0;
    int m_maxNumber = 0;
};

} // namespace lumaret::controls

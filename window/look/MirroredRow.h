// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace lumaret::window {

/// Places the controls that a row positions by hand as a right-to-left layout would: as far
/// from the row's right edge as they stand from its left edge when laid out left to right.
/// Controls placed by the row's layout are left alone.
class MirroredRow : public QObject {
    Q_OBJECT

  public:
    /// Takes the controls' places now as their left-to-right homes; row must outlive this.
    explicit MirroredRow(QWidget &row);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void apply();

    struct Home {
        QPointer<QWidget> control;
        int left;
    };
    QWidget &m_row;
    std::vector<Home> m_homes;
};

} // namespace lumaret::window

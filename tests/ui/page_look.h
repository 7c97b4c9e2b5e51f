#pragma once

// What a person sees of a dialog, checked on the window as it is drawn: the
// controls where they belong and whole, and images where they must show.
// Header-only: every UI test program may use it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAbstractButton>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QStyle>
#include <QWidget>

#include "platform/dialog.h"
#include "platform/picture.h"

namespace page_look {

// The dialog's window as drawn.
inline QImage Drawn(const platform::Dialog& dialog) {
  return dialog.window()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// Every shown control lies inside the window, and no two cover each other
// unless one holds the other (a group box and its buttons).
inline void ExpectControlsInsideAndApart(const platform::Dialog& dialog) {
  QWidget* window = dialog.window();
  std::vector<QWidget*> shown;
  for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (control->isVisibleTo(window)) shown.push_back(control);
  ASSERT_FALSE(shown.empty());
  const auto name = [](const QWidget* control) {
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
      return button->text().toStdString();
    if (auto* label = qobject_cast<const QLabel*>(control)) return label->text().toStdString();
    return std::string(control->metaObject()->className());
  };
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const QRect a = shown[i]->geometry();
    // A picture takes its image's size, as a bitmap static does; the window cuts it.
    if (dynamic_cast<platform::Picture*>(shown[i]) == nullptr)
      EXPECT_TRUE(window->rect().contains(a)) << name(shown[i]);
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const QRect b = shown[j]->geometry();
      if (a.intersects(b) && !a.contains(b) && !b.contains(a))
        ADD_FAILURE() << name(shown[i]) << " and " << name(shown[j]) << " overlap";
    }
  }
}

// Each shown radio button, check box, group box and wrapped label shows its
// whole text: none is cut off at its control's edge.
inline void ExpectTextsWhole(const platform::Dialog& dialog) {
  QWidget* window = dialog.window();
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (!button->isCheckable() || button->text().isEmpty() || !button->isVisibleTo(window))
      continue;
    const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
    QStyle* style = button->style();
    const int mark =
        style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth,
                           nullptr, button) +
        style->pixelMetric(
            radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr,
            button);
    EXPECT_LE(mark + button->fontMetrics().horizontalAdvance(button->text()), button->width())
        << button->text().toStdString();
  }
  for (QGroupBox* group : window->findChildren<QGroupBox*>())
    EXPECT_LE(group->fontMetrics().horizontalAdvance(group->title()), group->width())
        << group->title().toStdString();
  // Labels that end in "..." when too long (paths) are whole by their own rule.
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (!label->isVisibleTo(window) || label->text().isEmpty() || !label->wordWrap()) continue;
    const QRect needed =
        label->fontMetrics().boundingRect(label->contentsRect(), Qt::TextWordWrap, label->text());
    EXPECT_LE(needed.height(), label->height()) << label->text().toStdString();
  }
}

// The drawn window shows `image` with its top-left corner at `at`, as far as
// the window reaches.
inline void ExpectImageAt(const QImage& drawn, const QPixmap& image, QPoint at) {
  const QRect shown = QRect(at, image.size()) & drawn.rect();
  ASSERT_FALSE(shown.isEmpty());
  const QImage expected = image.toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(drawn.copy(shown), expected.copy(shown.translated(-at)));
}

// How many pixels of the image have exactly this colour.
inline int PixelsOfColour(const QImage& image, const QColor& colour) {
  const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int y = 0; y < pixels.height(); ++y)
    for (int x = 0; x < pixels.width(); ++x) count += pixels.pixelColor(x, y) == colour;
  return count;
}

}  // namespace page_look

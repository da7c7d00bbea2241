#include "lists.h"

#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>

namespace miboedit::tk {

namespace {

// Draws an item's background and selection as the style does, then its text with tab stops.
class TabStopDelegate : public QStyledItemDelegate {
 public:
  TabStopDelegate(int characters, QObject* parent)
      : QStyledItemDelegate(parent), characters_(characters) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const QString text = o.text;
    o.text.clear();
    QStyle* style = o.widget ? o.widget->style() : nullptr;
    if (!style) return QStyledItemDelegate::paint(painter, option, index);
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &o, o.widget);
    QTextOption to;
    to.setWrapMode(QTextOption::NoWrap);
    to.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    to.setTabStopDistance(QFontMetricsF(o.font).horizontalAdvance(QLatin1Char(' ')) * characters_);
    painter->save();
    painter->setFont(o.font);
    painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                     : QPalette::Text));
    painter->drawText(QRectF(area).adjusted(2, 0, 0, 0), text, to);
    painter->restore();
  }

 private:
  int characters_;
};

}  // namespace

void setTabStops(QListWidget* list, int characters) {
  list->setItemDelegate(new TabStopDelegate(characters, list));
}

}  // namespace miboedit::tk

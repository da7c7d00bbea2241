#include "vuesoutils.h"

#include <QFile>
#include <QListWidget>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>

namespace miboedit {

void ajouterEtatLecture(QListWidget* liste, const LectureResultat& etat,
                        const std::string& cheminDepart, int hauteur, const std::string& remarque) {
  if (etat.complet && remarque.empty()) return;
  QString texte;
  if (!etat.complet) {
    texte = QString::fromStdString(etat.message);
    if (!etat.ouvert) texte += QStringLiteral(" (") + QFile::decodeName(cheminDepart.c_str()) + ')';
  }
  if (!remarque.empty()) {
    if (!texte.isEmpty()) texte += ' ';
    texte += QString::fromStdString(remarque);
  }
  auto* item = new QListWidgetItem(texte, liste);
  QFont f = liste->font();
  f.setItalic(true);
  item->setFont(f);
  item->setForeground(Qt::darkGray);
  item->setToolTip(texte);
  item->setFlags(Qt::ItemIsEnabled);
  if (hauteur > 0) item->setSizeHint(QSize(0, hauteur));
}

namespace {

class DelegueTabulations : public QStyledItemDelegate {
 public:
  DelegueTabulations(int colonnes, QObject* parent) : QStyledItemDelegate(parent), colonnes_(colonnes) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const QString texte = o.text;
    o.text.clear();
    QStyle* style = o.widget ? o.widget->style() : nullptr;
    if (!style) return QStyledItemDelegate::paint(painter, option, index);
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);  // background, selection
    const QRect zone = style->subElementRect(QStyle::SE_ItemViewItemText, &o, o.widget);
    QTextOption to;
    to.setWrapMode(QTextOption::NoWrap);
    to.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    to.setTabStopDistance(QFontMetricsF(o.font).horizontalAdvance(QLatin1Char(' ')) * colonnes_);
    painter->save();
    painter->setFont(o.font);
    painter->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                     : QPalette::Text));
    painter->drawText(QRectF(zone).adjusted(2, 0, 0, 0), texte, to);
    painter->restore();
  }

 private:
  int colonnes_;
};

}  // namespace

void tabulerListe(QListWidget* liste, int colonnes) {
  liste->setItemDelegate(new DelegueTabulations(colonnes, liste));
}

void ajusterPolice(QLabel* label) {
  QFont f = label->font();
  while (QFontMetrics(f).horizontalAdvance(label->text()) > label->width() && f.pointSizeF() > 5.0) {
    f.setPointSizeF(f.pointSizeF() - 0.25);
  }
  label->setFont(f);
}

char separateurDecimal() {
  const QString point = QLocale().decimalPoint();
  return point.size() == 1 && point.at(0).unicode() < 128 ? static_cast<char>(point.at(0).unicode())
                                                           : '.';
}

}  // namespace miboedit

/*
 * Shows rows from a ctListQuelle: either rows added one by one into the built-in TextQuelle, or a
 * shared source set from outside. The model maps shown rows to source rows through m_ordnung, so
 * sorting only permutes that order and leaves the source as given. Each accessor checks a shown
 * row and translates it to its source row before asking the source. The data, key, style and
 * picture setters change only TextQuelle rows. Mouse presses become CellClick, RightClick and
 * DblClick with 0-based rows and 1-based columns.
 */
#include "widgets/ctList.h"

#include "forms/TwipsGeometrie.h"
#include "runtime/Twips.h"
#include "widgets/Listenhilfen.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace widgets {

Sortschluessel SortschluesselAus(const QString &text)
{
    // The trimmed text is read as a number with a decimal comma or point, so " 3,5 " gives wert
    // 3.5 with zahl true. A text that is no number gives zahl false and wert 0.
    Sortschluessel s{text, 0, false};
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    s.wert = t.toDouble(&s.zahl);
    return s;
}

namespace {

// The strip: 1, 3 and 5 a page, 2, 4 and 6 a stack of pages; 3 and 4 on a
// grey ground for odd rows, 5 and 6 on white for even rows.
QIcon stripBild(int bild)
{
    QPixmap p(16, 16);
    // Pictures 3 and 4 get the grey ground; all others get white.
    p.fill(bild == 3 || bild == 4 ? QColor(0xe8, 0xe8, 0xe8) : QColor(Qt::white));
    QPainter m(&p);
    m.setPen(Qt::black);
    // Even numbers draw a back page up and to the right. The front page is then filled white,
    // which hides the back page's lines where the two overlap.
    const bool stapel = bild % 2 == 0;
    if (stapel) {
        m.drawRect(5, 1, 9, 11);
    }
    m.fillRect(2, 4, 9, 11, Qt::white);
    m.drawRect(2, 4, 9, 11);
    // Four text lines at y = 7, 9, 11 and 13.
    for (int y = 7; y < 14; y += 2) {
        m.drawLine(4, y, 9, y);
    }
    return QIcon(p);
}

// The strip is drawn once; a list of thousands of rows shares its pictures.
const QIcon &strip(int bild)
{
    // The static array is built on the first call only; every later call returns the same icons.
    static const std::array<QIcon, ctList::BildAnzahl> bilder = [] {
        std::array<QIcon, ctList::BildAnzahl> b;
        for (int i = 0; i < ctList::BildAnzahl; ++i) {
            b[i] = stripBild(i + 1);
        }
        return b;
    }();
    // bild must lie in 1..BildAnzahl; data checks this before calling.
    return bilder[bild - 1];
}

// The rows given one by one (AddItem and the setters).
class TextQuelle : public ctListQuelle
{
public:
    struct Zeile {
        QStringList zellen;
        qint64 daten = 0;
        QString schluessel;
        int stil = 0;
        // bilder grows only when a picture is set, and value returns 0 for columns beyond its
        // size.
        QList<int> bilder; // by column - 1
    };
    QList<Zeile> zeilen;

    int Anzahl() const override { return int(zeilen.size()); }
    // spalte is 1-based. A row with fewer cells gives empty text through value.
    QString Text(int zeile, int spalte) const override { return zeilen.at(zeile).zellen.value(spalte - 1); }
    qint64 Daten(int zeile) const override { return zeilen.at(zeile).daten; }
    QString Schluessel(int zeile) const override { return zeilen.at(zeile).schluessel; }
    int Stil(int zeile) const override { return zeilen.at(zeile).stil; }
    int Bild(int zeile, int spalte) const override { return zeilen.at(zeile).bilder.value(spalte - 1); }
};

} // namespace

// The one model of a list: the rows of its source in the order shown
// (sorting permutes the order, the source stays as given).
class ctListModell : public QAbstractTableModel
{
public:
    // The model starts with an empty TextQuelle, so m_quelle is never null.
    explicit ctListModell(QObject *parent)
        : QAbstractTableModel(parent)
        , m_quelle(std::make_shared<TextQuelle>())
    {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_ordnung.size()); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_titel.size());
    }

    QVariant data(const QModelIndex &index, int rolle) const override
    {
        if (!index.isValid() || index.row() >= int(m_ordnung.size())) {
            return {};
        }
        // Every role asks the source with the source row, not the shown row.
        const int q = m_ordnung.at(index.row());
        const int spalte = index.column() + 1;
        switch (rolle) {
        case Qt::DisplayRole:
            return m_quelle->Text(q, spalte);
        case Qt::DecorationRole: {
            const int bild = m_quelle->Bild(q, spalte);
            // Picture numbers outside 1..BildAnzahl, 0 included, show no icon.
            return bild >= 1 && bild <= ctList::BildAnzahl ? QVariant(strip(bild)) : QVariant();
        }
        case Qt::FontRole:
            // Style 2 shows in the bold font given by fettSetzen; every other style uses the
            // view's font.
            return m_quelle->Stil(q) == 2 ? QVariant(m_fett) : QVariant();
        default:
            return {};
        }
    }

    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle) const override
    {
        if (richtung == Qt::Horizontal && rolle == Qt::DisplayRole && abschnitt >= 0
            && abschnitt < int(m_titel.size())) {
            return m_titel.at(abschnitt);
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    void spaltenSetzen(int anzahl)
    {
        // A negative count is taken as 0. Changes are wrapped in begin/end insert or remove, so
        // the attached header gains or loses sections.
        anzahl = std::max(anzahl, 0);
        if (anzahl == int(m_titel.size())) {
            return;
        }
        if (anzahl > int(m_titel.size())) {
            beginInsertColumns({}, int(m_titel.size()), anzahl - 1);
            m_titel.resize(anzahl);
            endInsertColumns();
        } else {
            beginRemoveColumns({}, anzahl, int(m_titel.size()) - 1);
            m_titel.resize(anzahl);
            endRemoveColumns();
        }
    }
    int spalten() const { return int(m_titel.size()); }
    void titelSetzen(int spalte, const QString &titel)
    {
        // No range check here; ctList::setColumnTitle checks the column before calling.
        m_titel[spalte - 1] = titel;
        emit headerDataChanged(Qt::Horizontal, spalte - 1, spalte - 1);
    }
    QString titel(int spalte) const { return m_titel.value(spalte - 1); }
    void fettSetzen(const QFont &f) { m_fett = f; }

    void quelleSetzen(std::shared_ptr<const ctListQuelle> quelle)
    {
        // The order restarts as the identity 0..n-1. m_text is cleared because the new source need
        // not be a TextQuelle.
        beginResetModel();
        m_quelle = std::move(quelle);
        m_text = nullptr;
        m_ordnung.resize(m_quelle->Anzahl());
        std::iota(m_ordnung.begin(), m_ordnung.end(), 0);
        endResetModel();
    }

    void leeren()
    {
        auto text = std::make_shared<TextQuelle>();
        // The raw pointer is taken before the shared pointer is moved. It is stored after
        // quelleSetzen, because quelleSetzen clears m_text.
        TextQuelle *zeilen = text.get();
        quelleSetzen(std::move(text));
        m_text = zeilen;
    }

    int anfuegen(const QStringList &zellen)
    {
        // After an outside source was set, the first AddItem replaces it with an empty TextQuelle,
        // so that source's rows are no longer shown.
        if (!m_text) {
            leeren();
        }
        // The new row is appended to the source and to the end of the shown order even after a
        // sort. An order [2, 0, 1] becomes [2, 0, 1, 3], and 3 is returned.
        const int q = m_text->Anzahl();
        const int zeile = int(m_ordnung.size());
        beginInsertRows({}, zeile, zeile);
        m_text->zeilen.append({zellen, 0, QString(), 0, {}});
        m_ordnung.append(q);
        endInsertRows();
        return zeile;
    }

    bool gueltig(int zeile) const { return zeile >= 0 && zeile < int(m_ordnung.size()); }
    const ctListQuelle &quelle() const { return *m_quelle; }
    int quellZeile(int zeile) const { return m_ordnung.at(zeile); }

    // A row added with AddItem, nullptr for one of another source.
    TextQuelle::Zeile *textZeile(int zeile)
    {
        // A pointer into m_text->zeilen; the setters use it at once, since appending rows can move
        // them.
        return m_text && gueltig(zeile) ? &m_text->zeilen[m_ordnung.at(zeile)] : nullptr;
    }
    // Repaints every column of the row, or only column 0 when there are no columns.
    void zeileGeaendert(int zeile) { emit dataChanged(index(zeile, 0), index(zeile, std::max(spalten() - 1, 0))); }

    // A stable sort of the order shown, as the rows stand now.
    void sortieren(int spalte, bool absteigend)
    {
        // Keys are computed once per source row and indexed by it; m_ordnung holds source rows, so
        // the comparator looks them up directly.
        const int n = m_quelle->Anzahl();
        std::vector<Sortschluessel> schluessel;
        schluessel.reserve(size_t(n));
        for (int q = 0; q < n; ++q) {
            schluessel.push_back(m_quelle->SortSchluessel(q, spalte));
        }
        beginResetModel();
        std::stable_sort(m_ordnung.begin(), m_ordnung.end(), [&](int a, int b) {
            // Descending swaps the operands rather than inverting the result. std::stable_sort
            // therefore keeps rows with equal keys in their present order either way.
            const Sortschluessel &l = schluessel[size_t(absteigend ? b : a)];
            const Sortschluessel &r = schluessel[size_t(absteigend ? a : b)];
            // Two numbers compare by value, so "9" comes before "10". If either key is no number,
            // both compare as text in the locale's order.
            if (l.zahl && r.zahl) {
                return l.wert < r.wert;
            }
            return QString::localeAwareCompare(l.text, r.text) < 0;
        });
        endResetModel();
    }

private:
    std::shared_ptr<const ctListQuelle> m_quelle;
    // Raw pointer to the TextQuelle held by m_quelle, or nullptr for an outside source.
    TextQuelle *m_text = nullptr; // m_quelle while it holds rows added one by one
    QList<int> m_ordnung;         // shown row -> source row
    QStringList m_titel;
    QFont m_fett;
};

ctList::ctList(QWidget *parent)
    : QTreeView(parent)
    , m_modell(new ctListModell(this))
{
    // Bold style uses the widget's own font made bold.
    m_modell->leeren();
    QFont fett = font();
    fett.setBold(true);
    m_modell->fettSetzen(fett);
    setModel(m_modell);
    ListeEinrichten(this);
    // Qt's own sorting stays off. Header clicks only emit ColumnClick with a 1-based column, and
    // sorting goes through Sort and Resort.
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int i) { emit ColumnClick(i + 1); });
}

ctList::~ctList() = default;

void ctList::setColumns(int spalten) { m_modell->spaltenSetzen(spalten); }

int ctList::Columns() const { return m_modell->spalten(); }

void ctList::setColumnTitle(int spalte, const QString &titel)
{
    if (spalte >= 1 && spalte <= Columns()) {
        m_modell->titelSetzen(spalte, titel);
    }
}

QString ctList::ColumnTitle(int spalte) const { return m_modell->titel(spalte); }

void ctList::setColumnWidthTwips(int spalte, int twips)
{
    if (spalte >= 1 && spalte <= Columns()) {
        // The width is converted to pixels and not stored, so no twips getter exists here.
        setColumnWidth(spalte - 1, runtime::twipsZuPixel(twips, runtime::dpiVon(this)));
    }
}

int ctList::AddItem(const QStringList &zellen) { return m_modell->anfuegen(zellen); }

void ctList::setQuelle(std::shared_ptr<const ctListQuelle> quelle)
{
    // A null source is treated as Clear: an empty list of rows added one by one.
    if (!quelle) {
        Clear();
        return;
    }
    m_modell->quelleSetzen(std::move(quelle));
}

int ctList::ListCount() const { return m_modell->rowCount(); }

void ctList::Clear() { m_modell->leeren(); }

QString ctList::CellText(int zeile, int spalte) const
{
    // Rows are 0-based and columns 1-based; anything out of range gives empty text.
    if (!m_modell->gueltig(zeile) || spalte < 1 || spalte > Columns()) {
        return {};
    }
    return m_modell->quelle().Text(m_modell->quellZeile(zeile), spalte);
}

void ctList::setItemData(int zeile, qint64 wert)
{
    // Rows of an outside source are silently ignored, and so are rows out of range.
    if (auto *z = m_modell->textZeile(zeile)) {
        z->daten = wert;
    }
}

qint64 ctList::ItemData(int zeile) const
{
    return m_modell->gueltig(zeile) ? m_modell->quelle().Daten(m_modell->quellZeile(zeile)) : 0;
}

void ctList::setItemSortKey(int zeile, const QString &schluessel)
{
    if (auto *z = m_modell->textZeile(zeile)) {
        z->schluessel = schluessel;
    }
}

QString ctList::ItemSortKey(int zeile) const
{
    return m_modell->gueltig(zeile) ? m_modell->quelle().Schluessel(m_modell->quellZeile(zeile)) : QString();
}

void ctList::setItemStyle(int zeile, int stil)
{
    if (auto *z = m_modell->textZeile(zeile)) {
        z->stil = stil;
        // The row is repainted because the style decides its font.
        m_modell->zeileGeaendert(zeile);
    }
}

int ctList::ItemStyle(int zeile) const
{
    return m_modell->gueltig(zeile) ? m_modell->quelle().Stil(m_modell->quellZeile(zeile)) : 0;
}

void ctList::setCellPicture(int zeile, int spalte, int bild)
{
    auto *z = m_modell->textZeile(zeile);
    if (!z || spalte < 1 || spalte > Columns()) {
        return;
    }
    // The list grows to spalte entries so index spalte - 1 exists; the new entries are 0, no
    // picture.
    if (z->bilder.size() < spalte) {
        z->bilder.resize(spalte);
    }
    z->bilder[spalte - 1] = bild;
    m_modell->zeileGeaendert(zeile);
}

int ctList::CellPicture(int zeile, int spalte) const
{
    return m_modell->gueltig(zeile) ? m_modell->quelle().Bild(m_modell->quellZeile(zeile), spalte) : 0;
}

void ctList::Sort()
{
    // Sorts only when sorting is on, an order is set (1 ascending, 2 descending) and there are at
    // least two rows.
    if (!m_sortiert || m_sortOrdnung == 0 || ListCount() < 2) {
        return;
    }
    m_modell->sortieren(m_sortSpalte, m_sortOrdnung == 2);
}

void ctList::Resort(int art)
{
    // -2 flips the order: 1 becomes 2, and 2 or 0 becomes 1. Any other art re-sorts with the
    // current order.
    if (art == -2) {
        m_sortOrdnung = m_sortOrdnung == 1 ? 2 : 1;
    }
    Sort();
}

void ctList::mousePressEvent(QMouseEvent *ereignis)
{
    // The base class runs first, so selection and current item are updated before the signals go
    // out.
    QTreeView::mousePressEvent(ereignis);
    const QPoint pos = ereignis->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // A right click emits only RightClick, wherever it lands.
    if (ereignis->button() == Qt::RightButton) {
        emit RightClick();
        return;
    }
    if (ereignis->button() == Qt::LeftButton) {
        // Below the last row the column comes from the header at that x. Beyond the last column
        // logicalIndexAt gives -1, so spalte becomes 0 and the row -1.
        const int spalte = index.isValid() ? index.column() + 1 : header()->logicalIndexAt(pos.x()) + 1;
        emit CellClick(index.isValid() ? index.row() : -1, spalte);
    }
}

void ctList::mouseDoubleClickEvent(QMouseEvent *ereignis)
{
    QTreeView::mouseDoubleClickEvent(ereignis);
    const QModelIndex index = indexAt(ereignis->position().toPoint());
    // Only left double clicks on a row emit DblClick.
    if (ereignis->button() == Qt::LeftButton && index.isValid()) {
        emit DblClick(index.row());
    }
}

} // namespace widgets

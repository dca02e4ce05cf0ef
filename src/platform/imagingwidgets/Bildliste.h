#pragma once
// The page list of an image document: one thumbnail per page with a text
// under it and a selected state. A page the user picks (mouse or keys) is
// reported with its index; selections made by the program report nothing.

#include <QListWidget>

namespace imaging {

class Bildliste : public QListWidget
{
    Q_OBJECT
public:
    enum : int { ZeigerStandard = 0, ZeigerBeschaeftigt = 11 };

    explicit Bildliste(QWidget *parent = nullptr);

    // Removes every item.
    void Clear();
    // Adds one item per page of a picture file, from `ersteSeite` (from 1),
    // `anzahl` pages (-1: all). Shows the busy pointer meanwhile. Returns
    // the number of items added; `fehler` says why fewer were added.
    int Insert(const QString &datei, int ersteSeite, int anzahl, QString *fehler = nullptr);
    int Count() const { return count(); }

    QString ItemText(int index) const;
    void setItemText(int index, const QString &text);
    bool ItemSelected(int index) const;
    // Selects (or clears) an item without reporting it.
    void setItemSelected(int index, bool ausgewaehlt);

    // 11 busy, 0 default.
    int MousePointer() const { return m_zeiger; }
    void setMousePointer(int zeiger);

    // Size of the thumbnails.
    static QSize Vorschaugroesse();

signals:
    // The user picked item nIndex.
    void Gewaehlt(int nIndex);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    int m_zeiger = ZeigerStandard;
};

} // namespace imaging

#pragma once
// Folder-tab control: a row of tabs above a framed area. Tabs are numbered
// from 1 as in the original control; the frames that belong to a tab are
// siblings laid over the area, shown and hidden by the window.

#include <QWidget>

class QTabBar;

class Register : public QWidget
{
    Q_OBJECT
public:
    // Tabs given as "Vorlagen;Bausteine".
    Register(const QString &tabs, QWidget *parent = nullptr);

    int Tab() const;        // current tab, from 1
    void setzeTab(int tab); // selects without raising Click
    int Anzahl() const;
    QString TabText(int tab) const;
    QTabBar *Leiste() const { return m_leiste; }

signals:
    // The user chose a tab.
    void Click();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QTabBar *m_leiste = nullptr;
    QWidget *m_flaeche = nullptr;
    bool m_still = false;
};

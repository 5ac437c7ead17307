#pragma once
// The filter fields of the report forms: a date edit with "clear" and "today" buttons, and the code
// edit (digits only, typed or pasted, at most 9, F6 looks it up).

#include <QDate>
#include <QLineEdit>

#include <functional>

namespace relatorios {

class CampoData : public QLineEdit {
    Q_OBJECT
public:
    explicit CampoData(QWidget* parent = nullptr);
    // Empty when the text is not a date dd/MM/yyyy (or its eight digits without the bars).
    std::optional<QDate> data() const;
    void setData(const QDate& d);
    void limpar() { clear(); }
    void hoje();
    std::function<QDate()> relogio;  // "today"; default: the system's date
};

// The date edit of the entry screens: the "99/99/9999" mask, 110 px wide; its text is read with
// lerData.
QLineEdit* editorData(QWidget* pai, const QString& nome);

class CampoCodigo : public QLineEdit {
    Q_OBJECT
public:
    explicit CampoCodigo(QWidget* parent = nullptr);
    // The most digits the code takes (9 unless set; a barcode takes 14).
    void setDigitos(int digitos);
signals:
    void pesquisar();   // F6 or the search button

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace relatorios

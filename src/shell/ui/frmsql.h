#pragma once
// The SQL console window: F5 runs the selection (or the whole text) on the console's own
// connection; rows go to "Resultado", an error to "Resposta".

#include "shell/consulta_sql.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class TGrade;

class TFrmSQL : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSQL(const QSqlDatabase& programa, QWidget* parent = nullptr);
    ~TFrmSQL() override;

    static TFrmSQL* Abrir(const QSqlDatabase& programa, QWidget* pai = nullptr);

    void executar();
    ConsultaSQL& consulta() { return *consulta_; }

    QPlainTextEdit* codigo = nullptr;
    QPlainTextEdit* respostas = nullptr;
    QTabWidget* abas = nullptr;
    TGrade* tabela = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<ConsultaSQL> consulta_;
};

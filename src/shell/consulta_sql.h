#pragma once
// The SQL console's work: what is typed runs on a connection of the console's own, opened with
// the program's connection settings, so a typed BEGIN, SET or failed statement never changes the
// state of the connection the postings use. Each statement is handed to the log before it runs.

#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QString>

#include <functional>
#include <memory>

class ConsultaSQL {
public:
    struct Resultado {
        bool ok = false;
        bool temLinhas = false;
        int linhasAfetadas = -1;
        QString erro;
    };

    // programa: the program's connection (its settings are copied, it is never used).
    explicit ConsultaSQL(const QSqlDatabase& programa);
    ~ConsultaSQL();

    // The selection when there is one, else the whole text; trimmed.
    static QString TextoAExecutar(const QString& texto, const QString& selecao);
    Resultado executar(const QString& texto, const QString& selecao = QString());

    QSqlQueryModel* modelo() { return &modelo_; }
    QSqlDatabase conexao() const;
    std::function<void(const QString& sql)> log;

private:
    QString nome_;
    QSqlQueryModel modelo_;
};

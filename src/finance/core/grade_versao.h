#pragma once
// The finance maintenance grids: a table's rows in an editable grid where a cell is written at once,
// and only over the row as the user saw it (the md5 of its text as read). A row changed or gone
// since is never overwritten: the write finds nothing, the grid says so and is read again; a write
// whose commit's answer was lost is found by the version it gave the row and told done. Paid or
// received rows show on green, the others on orange (bold black text on both).

#include "platform/exception.h"
#include "platform/interlocutor.h"
#include "shell/funcoes_sql.h"

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace Financeiro {

// An edit or delete that the row's state refuses; the message names the row.
class EManutencaoRecusada : public Exception {
public:
    using Exception::Exception;
};

// One row of the grid with the text that identifies its version.
struct LinhaVersao {
    int lancamento = 0;
    QString versao;  // md5 of the row's text as read
};

// A row as a write left it: its new version and its columns (names in lower case).
struct LinhaGravada {
    QString versao;
    QSqlRecord registro;
};

// Writes `sets` (program text, ":pValor" the typed value) into the row of `tabela` whose key column
// `chave` holds `linha.lancamento`, while its version is still the one read; the row as written, or
// nullopt when the row changed or went. `de` (program text, may be empty) joins rows the sets read
// ("(SELECT nome FROM despesas WHERE codigo = ...) n"): when it yields none nothing is written.
std::optional<LinhaGravada> GravarCelulaVersao(QSqlDatabase db, const QString& tabela, const LinhaVersao& linha,
                                               const QString& sets, const QVariant& valor,
                                               const QString& chave = QStringLiteral("lancamento"),
                                               const QString& de = {});

// After a delete whose commit's answer was lost: whether the row of `tabela` (program text) whose
// key column `chave` holds `chaveValor` is gone, so the delete is told done, not failed.
bool LinhaExcluida(QSqlDatabase db, const QString& tabela, const QString& chave, const QVariant& chaveValor);

enum class TipoColunaGrade { Texto, Data, Valor, Inteiro };
struct ColunaGrade {
    const char* titulo;
    const char* coluna;
    TipoColunaGrade tipo;
};

class ModeloGradeVersao : public QAbstractTableModel {
    Q_OBJECT
public:
    // tabela: the table the rows come from and chave its key column (program text); colunas: the
    // grid's columns in order.
    ModeloGradeVersao(QSqlDatabase db, QString tabela, std::vector<ColunaGrade> colunas, QObject* parent = nullptr,
                      QString chave = QStringLiteral("lancamento"));

    // The statement lists "md5(<tabela>::text) AS versao_linha" first, and the key column.
    void Carregar(const QString& sql, const funcoes::Parametros& parametros);
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(linhas_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return static_cast<int>(colunas_.size()); }
    QVariant data(const QModelIndex& i, int role) const override;
    QVariant headerData(int s, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    bool setData(const QModelIndex& i, const QVariant& v, int role) override;
    int Lancamento(int linha) const;
    // The row's key and version as read (a delete is written only over them); empty when none.
    LinhaVersao Chave(int linha) const;
    int LinhaDe(int lancamento) const;  // -1 when not listed
    // The value of a column of the grid as read.
    QVariant Valor(int linha, const char* coluna) const;
    int Coluna(const char* coluna) const;

    // Who a typed cell's refusal is told to (the program's boxes unless the form hands another).
    void usarInterlocutor(platform::Interlocutor& i) { interlocutor_ = &i; }
    platform::Interlocutor& interlocutor() const { return *interlocutor_; }

    // Whether a cell may be edited (the row, the column's name).
    std::function<bool(int, const QString&)> editavel;
    // Rows on green (paid, received, settled); the others on orange. Unset: no colours.
    std::function<bool(int)> destacada;
    // Writes a typed cell: the row's new version, nullopt when the row changed meanwhile; a refusal
    // as EManutencaoRecusada (its message shown).
    std::function<std::optional<LinhaGravada>(const LinhaVersao&, const QString&, const QVariant&)> gravar;
    // Called after a write refused over a changed row, with the message; the form reloads.
    std::function<void(const QString&)> recusada;
    // The message of that refusal.
    QString mensagemLinhaAlterada;

private:
    // The refusal naming the cell's column when the write failed on a text its column cannot hold;
    // empty for any other failure.
    QString textoLongoDemais(const std::exception& e, const QString& coluna, const QVariant& valor,
                             const QString& titulo) const;
    struct Linha {
        LinhaVersao chave;
        std::vector<QVariant> valores;
    };
    QSqlDatabase db_;
    QString tabela_;
    QString chave_;
    std::vector<ColunaGrade> colunas_;
    std::vector<Linha> linhas_;
    platform::Interlocutor* interlocutor_ = &platform::caixas();
};

}  // namespace Financeiro

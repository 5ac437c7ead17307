/*
 * Keeps dated snapshots of the stock in inventario_periodico and exports one of them as a
 * spreadsheet. SalvarEstoqueAtual writes the snapshot under the database's date, InventarioSalvo
 * and DatasInventario tell which dates exist, and ExportarInventario turns a chosen date into a
 * file. The date is what links these steps.
 */
#include "products/ferramentas/inventario.h"

#include "reports/planilha.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/ferramentas/ferramentas.h"

#include <QSqlQuery>

#include <array>

namespace ferramentas {

// Takes the day from the database, so stations whose own clocks differ still agree on it.
QDate DataServidor(QSqlDatabase db)
{
    return funcoes::ValorSQL(QStringLiteral("SELECT CURRENT_DATE"), {}, db).toDate();
}

bool InventarioSalvo(QSqlDatabase db, const QDate& data)
{
    return funcoes::ValorSQL(QStringLiteral("select 1 from inventario_periodico where data = :pData limit 1"),
                             {{QStringLiteral(":pData"), data}}, db)
        .isValid();
}

QDate SalvarEstoqueAtual(QSqlDatabase db)
{
    QDate data;
    // PostgreSQL holds CURRENT_DATE fixed for a whole transaction, so a save that runs past
    // midnight keeps the day on which it began.
    funcoes::EmTransacao(db, [&] {
        data = DataServidor(db);
        shell::GravaPosicaoEstoque(db, data);
    });
    return data;
}

QList<QDate> DatasInventario(QSqlDatabase db)
{
    QList<QDate> datas;
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("select distinct data from inventario_periodico order by data desc"));
    while (q.next()) datas << q.value(0).toDate();
    return datas;
}

namespace {
struct ColunaInventario {
    const char* titulo;
    double largura;
    bool numero;
};
// Position ties each entry to a column of ExportarInventario's SELECT, so both must be reordered
// together.
constexpr std::array<ColunaInventario, 7> kColunasInventario{{
    {"CÓDIGO", 22, true},
    {"NCM", 16, false},
    {"DESCRICAO", 45, false},
    {"UN", 5, false},
    {"CUSTO", 10, true},
    {"QUANTidade EM ESTOQUE", 16, true},
    {"VALOR TOTAL EM ESTOQUE", 16, true},
}};
}  // namespace

// Returns the number of items written, or -1 when saving fails. A date without items still
// produces a file with the header alone and returns 0.
int ExportarInventario(QSqlDatabase db, const QDate& data, const QString& arquivo, QString* erro,
                       const std::function<void(int, int)>& progresso)
{
    QSqlQuery q(db);
    // The NCM comes from today's product registry, the other columns from the snapshot; the inner
    // join leaves out items whose product is no longer registered.
    funcoes::Executa(q,
                     QStringLiteral("select i.codigo_produto::text, p.ncm, i.nome, i.un, i.custo::text, i.qtd::text, "
                                    "i.total::text from inventario_periodico i inner join produtos p on p.codigo = "
                                    "i.codigo_produto where i.data = :pData order by i.codigo_produto"),
                     {{QStringLiteral(":pData"), data}});
    std::vector<std::array<QString, 7>> linhas;
    while (q.next()) {
        std::array<QString, 7> l;
        for (int i = 0; i < 7; ++i) l[size_t(i)] = q.value(i).toString();
        linhas.push_back(l);
    }
    relatorios::Planilha pl(arquivo, QStringLiteral("Inventário de Produtos"));
    relatorios::FormatoCelula cab;
    cab.negrito = true;
    cab.centralizado = true;
    cab.borda = true;
    for (int c = 0; c < int(kColunasInventario.size()); ++c) {
        pl.texto(0, c, QString::fromUtf8(kColunasInventario[size_t(c)].titulo), cab);
        pl.largura(c, kColunasInventario[size_t(c)].largura);
    }
    int feitos = 0;
    const int total = int(linhas.size());
    for (const auto& l : linhas) {
        // Incremented first because row 0 holds the titles: the first item goes to row 1.
        ++feitos;
        for (int c = 0; c < 7; ++c) {
            const QString& v = l[size_t(c)];
            // A NULL amount arrives as empty text and is written as a text cell, not handed to
            // numero.
            if (kColunasInventario[size_t(c)].numero && !v.isEmpty())
                pl.numero(feitos, c, v);
            else
                pl.texto(feitos, c, v);
        }
        if (progresso) progresso(feitos, total);
    }
    if (!pl.salvar(erro)) return -1;
    return total;
}

}  // namespace ferramentas

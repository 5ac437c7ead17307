/*
 * Reads the container types, turns returned quantities into a numbered voucher and lays that
 * voucher out as printer lines. The free functions keep no state; a vector of ItemVasilhame
 * carries the data between them, starting at quantity 0 in TiposVasilhame. The number from
 * GerarVoucherVasilhame is the key for reading the stored rows back and the code printed on the
 * voucher. CadastroVasilhames edits the same produto_vasilhame table that TiposVasilhame reads, so
 * a list loaded before an edit has to be loaded again to show it.
 */
#include "products/movimentos/vasilhame.h"

#include "products/estoque.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"

#include <QSqlError>
#include <QSqlQuery>

namespace movimentos {
namespace {

// Item rows divide this width as 44 + 4 with literal figures below; a new width has to change
// those too.
constexpr int kLarguraVasilhame = 48;

// Cuts the two line-break bytes that LinhaComprovante puts after the text. It suits only texts
// that fill the whole width: a shorter one would have the next line printed on its tail.
QByteArray semQuebraVasilhame(const QString& t) { return UFuncoesCaixa::LinhaComprovante(t).chopped(2); }

}  // namespace

std::vector<ItemVasilhame> TiposVasilhame(QSqlDatabase db)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT codigo, nome FROM produto_vasilhame ORDER BY codigo"));
    std::vector<ItemVasilhame> r;
    while (q.next()) r.push_back({q.value(0).toLongLong(), q.value(1).toString(), 0});
    return r;
}

// A text that parses as a number is compared with the whole code and never with names: "12" finds
// code 12, but neither code 120 nor a type named "CAIXA 12". The result holds copies in the order
// of tipos, so a quantity changed in it does not reach the original list.
std::vector<ItemVasilhame> FiltrarVasilhames(const std::vector<ItemVasilhame>& tipos, const QString& texto)
{
    const QString t = texto.trimmed().toUpper();
    if (t.isEmpty()) return tipos;
    bool numero = false;
    const qint64 c = t.toLongLong(&numero);
    std::vector<ItemVasilhame> r;
    for (const ItemVasilhame& i : tipos)
        if (numero ? i.codigo == c : i.nome.toUpper().contains(t)) r.push_back(i);
    return r;
}

int TotalVasilhames(const std::vector<ItemVasilhame>& itens)
{
    int n = 0;
    for (const ItemVasilhame& i : itens) n += i.qtd;
    return n;
}

int GerarVoucherVasilhame(QSqlDatabase db, const std::vector<ItemVasilhame>& itens, const NumeradorVasilhame& numerador)
{
    // Filtering comes before the transaction, so a refused voucher never calls numerador.
    // Quantities 2, 0 and 3 leave two rows to store; negative ones are dropped like zeros.
    std::vector<ItemVasilhame> validos;
    for (const ItemVasilhame& i : itens)
        if (i.qtd > 0) validos.push_back(i);
    if (validos.empty()) throw UFuncoesProdutos::EEstoque(QStringLiteral("Nenhum vasilhame informado!"));
    int numero = 0;
    // its commit's answer lost, the voucher is asked for by its transaction's number and told made,
    // to be printed, instead of made again under another number while the first stays unprinted
    funcoes::EmTransacaoConferidaPeloNumero(db, [&] {
        // Assigned to a variable outside the lambda, so the number is still at hand to return once
        // the transaction has ended.
        numero = numerador(db);
        // The name is copied into each row, cut to 50 characters, so renaming a type later does
        // not change vouchers already stored.
        for (const ItemVasilhame& i : validos)
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vasilhame (codigo, codigo_vasilhame, nome_vasilhame, qtd_vasilhame) "
                                               "VALUES (:VCOD, :COD, :NOME, :QTD)"),
                                {{QStringLiteral(":VCOD"), numero},
                                 {QStringLiteral(":COD"), i.codigo},
                                 {QStringLiteral(":NOME"), i.nome.left(50)},
                                 {QStringLiteral(":QTD"), i.qtd}},
                                db);
    });
    return numero;
}

// Names come from the voucher's own rows, not from the registry. Ordering by pk gives back the
// order of insertion, and an unknown number gives an empty list.
std::vector<ItemVasilhame> ItensVoucherVasilhame(QSqlDatabase db, int numero)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT codigo_vasilhame, nome_vasilhame, qtd_vasilhame FROM vasilhame WHERE codigo = :pN "
                                    "ORDER BY pk"),
                     {{QStringLiteral(":pN"), numero}});
    std::vector<ItemVasilhame> r;
    while (q.next()) r.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toInt()});
    return r;
}

UFuncoesCaixa::Escritas ComprovanteVasilhame(const UFuncoesCaixa::ConfigComprovante& cfg,
                                             const UFuncoesCaixa::EmpresaComprovante& empresa, int numero,
                                             const std::vector<ItemVasilhame>& itens)
{
    using UFuncoesCaixa::LinhaComprovante;
    const QString regra = funcoes::Replicate(QStringLiteral("-"), kLarguraVasilhame);
    const auto centro = [](const QString& t) { return funcoes::TextoAoCentro(t, kLarguraVasilhame); };
    UFuncoesCaixa::Escritas e = UFuncoesCaixa::InicioComprovante(cfg);
    e.push_back(LinhaComprovante(regra));
    e.push_back(LinhaComprovante(QString()));
    e.push_back(LinhaComprovante(centro(empresa.nomeFantasia)));
    e.push_back(LinhaComprovante(centro(empresa.logradouro + QStringLiteral(",") + empresa.numero)));
    e.push_back(LinhaComprovante(centro(empresa.telefone)));
    e.push_back(LinhaComprovante(regra));
    // Two full lines of 48 columns, so the printer breaks them itself.
    e.push_back(semQuebraVasilhame(centro(QStringLiteral("-------CODIGO DO CREDITO GERADO-------"))));
    e.push_back(semQuebraVasilhame(centro(QString::number(numero))));
    e.push_back(LinhaComprovante(regra));
    e.push_back(semQuebraVasilhame(
        funcoes::TextoAEsquerda(QStringLiteral("Produtos-------------------------------------QTD"), kLarguraVasilhame)));
    e.push_back(LinhaComprovante(regra));
    // Code 7, "GARRAFA 600ML", quantity 12 gives "7 - GARRAFA 600ML - " (20 characters) padded to
    // 44, then "12" right-aligned in 4. A full 35-character name plus 6 of separators leaves room
    // for a three-digit code within the 44.
    for (const ItemVasilhame& i : itens) {
        const QString texto = QString::number(i.codigo) + QStringLiteral(" - ") + i.nome.left(35) + QStringLiteral(" - ");
        e.push_back(LinhaComprovante(funcoes::TextoAEsquerda(texto, 44) + funcoes::TextoADireita(QString::number(i.qtd), 4)));
    }
    e.push_back(LinhaComprovante(regra));
    // These blank lines feed the paper before the cut; zero or less adds none.
    for (int i = 0; i < cfg.linhasPular; ++i) e.push_back(LinhaComprovante(QString()));
    // Added raw because it is a printer command and not text, and kept last so that nothing prints
    // after the cut.
    e.push_back(QByteArray("\x1B\x6D", 2));
    return e;
}

CadastroVasilhames::CadastroVasilhames(QSqlDatabase db, QObject* pai) : QSqlTableModel(pai, db)
{
    setTable(QStringLiteral("produto_vasilhame"));
    setEditStrategy(QSqlTableModel::OnFieldChange);
    // setSort only records the order and select() applies it, so it has to come first. Columns 0
    // and 1 are positions in the table, here and in the labels below.
    setSort(0, Qt::AscendingOrder);
    select();
    // The model refuses a label for a column it does not have yet, so the labels follow setTable.
    setHeaderData(0, Qt::Horizontal, QStringLiteral("Código"));
    setHeaderData(1, Qt::Horizontal, QStringLiteral("Nome"));
}

int CadastroVasilhames::Incluir()
{
    try {
        // Only the name is given; the code is left to the column's default in the database. The
        // row bypasses the model, hence the select() below.
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produto_vasilhame (nome) VALUES ('')"), database());
    } catch (const std::exception& e) {
        interlocutor().erro(funcoes::MensagemErroUsuario(e));
    }
    select();
    return rowCount() - 1;
}

QString CadastroVasilhames::Excluir(int l)
{
    // The error text is taken before select(), which runs another query and would replace it. The
    // select() is needed on success too: the model keeps a blank row in place of a deleted one
    // until it is read again.
    const QString erro = removeRow(l) ? QString() : lastError().text();
    select();
    return erro;
}

}  // namespace movimentos

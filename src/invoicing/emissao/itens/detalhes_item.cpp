/*
 * Checks, loads and stores the detail data of a note item. The order and firearm checks look only
 * at the item row, while the import declaration travels from nota_importacao into DadosImportacao,
 * through its own check, and back by an upsert. Loading and storing use matching conventions for
 * absent values: a code of 0 or an invalid date in the struct is NULL in the table.
 * GravarDadosImportacao does not run the check itself, so callers do that first.
 */
#include "invoicing/emissao/itens/detalhes_item.h"

#include "platform/pg/pgdireto.h"

namespace nfeitens {

// The header's extern declaration must be seen before this definition, since a const at namespace
// scope would otherwise be private to this file.
const char* const kExemploArma =
    "Ex: CALIBRE:9mm,- COMPRIMENTO DO CANO:95mm (3.74),- ESPECIE:PISTOLA,- FUNCIONAMENTO:2,- MARCA:FABRICANTE,- "
    "QTD.CANOS:1,- NUMERO DE TIROS:15,- QTD. RAIAS:06,- SENTIDO RAIAS:2";

// The item number matters only once an order number is given: a blank order passes with item 0,
// while order "4500" with item 0 is refused.
QString ConfereDadosPedido(const ItemNota& item)
{
    if (!item.numeroPedido.trimmed().isEmpty() && item.numeroItemPedido <= 0)
        return QStringLiteral("Favor informar o número do Item no Pedido");
    return {};
}

QString ConfereDadosArma(const ItemNota& item)
{
    if (item.armaNumeroSerial.trimmed().isEmpty()) return QStringLiteral("Favor informar o Número de Série");
    return {};
}

// The integer is the code kept in tpViaTransp and the text is for display only. The list is built
// on the first call and lives until the program ends, so the returned reference stays valid.
const std::vector<std::pair<int, QString>>& ViasTransporte()
{
    static const std::vector<std::pair<int, QString>> v = {
        {1, QStringLiteral("1 - Marítima")},          {2, QStringLiteral("2 - Fluvial")},
        {3, QStringLiteral("3 - Lacustre")},          {4, QStringLiteral("4 - Aérea")},
        {5, QStringLiteral("5 - Postal")},            {6, QStringLiteral("6 - Ferroviária")},
        {7, QStringLiteral("7 - Rodoviária")},        {8, QStringLiteral("8 - Conduto / Rede Transmissão")},
        {9, QStringLiteral("9 - Meios Próprios")},    {10, QStringLiteral("10 - Entrada / Saída ficta")},
        {11, QStringLiteral("11 - Courier")},         {12, QStringLiteral("12 - Em mãos")},
        {13, QStringLiteral("13 - Por reboque")}};
    return v;
}

const std::vector<std::pair<int, QString>>& FormasIntermedio()
{
    static const std::vector<std::pair<int, QString>> v = {{1, QStringLiteral("1 - Importação por conta própria")},
                                                           {2, QStringLiteral("2 - Importação por conta e ordem")},
                                                           {3, QStringLiteral("3 - Importação por encomenda")}};
    return v;
}

namespace {

// Only the first ten characters are parsed, so a time after the date is ignored. NULL or
// unreadable text gives an invalid QDate, which textoDataDetalhe writes back as NULL.
QDate dataDetalhe(const pgdireto::Valor& v)
{
    return v ? QDate::fromString(v->left(10), Qt::ISODate) : QDate();
}

pgdireto::Valor textoDataDetalhe(const QDate& d)
{
    if (!d.isValid()) return std::nullopt;
    return d.toString(Qt::ISODate);
}

// Zero means not chosen or not given, and is stored as NULL. On loading, NULL becomes an empty
// text and converts to 0 again, so the value survives the round trip.
pgdireto::Valor inteiroOuNuloDetalhe(qint64 v)
{
    if (v <= 0) return std::nullopt;
    return QString::number(v);
}

}  // namespace

// The keys are filled in before the query, so the result can be passed to GravarDadosImportacao
// even when no row was found.
DadosImportacao LerDadosImportacao(QSqlDatabase db, const NotaItens& nota, qint64 codigoProduto)
{
    DadosImportacao d;
    d.numero = nota.numero;
    d.loja = nota.loja;
    d.codigoProduto = codigoProduto;
    const auto r = pgdireto::Executa(
        db,
        QStringLiteral("SELECT numero_di_dsi_da, data, codigo_exportador, uf_desembaraco_aduaneiro, "
                       "nome_estado_desembaraco_aduaneiro, nome_cidade_desembaraco_aduaneiro, data_desembaraco_aduaneiro, "
                       "tp_via_transp, vafrmm, tp_intermedio, cnpj_adquirente, uf_adquirente, codigo_fabricante "
                       "FROM nota_importacao WHERE numero = $1 AND loja = $2 AND codigo_produto = $3"),
        {QString::number(nota.numero), QString::number(nota.loja), QString::number(codigoProduto)});
    // A declaration not yet stored starts with both dates set to today and existe false; the codes
    // stay 0, so the user still has to choose them.
    if (r.vazio()) {
        d.data = d.dataDesembaraco = QDate::currentDate();
        return d;
    }
    // The columns are read by position: l[0] to l[12] follow the SELECT list, and a column added
    // or moved there must be moved here too.
    const auto& l = r.linhas.front();
    d.existe = true;
    d.numeroDi = l[0].value_or(QString());
    d.data = dataDetalhe(l[1]);
    d.codigoExportador = l[2].value_or(QString()).toLongLong();
    d.uf = l[3].value_or(QString()).trimmed();
    d.nomeEstado = l[4].value_or(QString());
    d.nomeCidade = l[5].value_or(QString());
    d.dataDesembaraco = dataDetalhe(l[6]);
    d.tpViaTransp = l[7].value_or(QString()).toInt();
    d.vAfrmm = Currency::fromString(l[8].value_or(QString()));
    d.tpIntermedio = l[9].value_or(QString()).toInt();
    d.cnpjAdquirente = l[10].value_or(QString());
    d.ufAdquirente = l[11].value_or(QString());
    d.codigoFabricante = l[12].value_or(QString());
    return d;
}

// The checks stop at the first problem, so the user gets one message at a time, in this order.
QString ConfereDadosImportacao(const DadosImportacao& d)
{
    if (d.tpViaTransp <= 0) return QStringLiteral("Favor informar a Via de Transporte!");
    // The route is known to be chosen at this point. Route 1 with 0.00 is refused, while route 7
    // passes with no amount.
    if (d.tpViaTransp == 1 && d.vAfrmm <= Currency())
        return QStringLiteral("Favor informar o Valor do AFRMM (obrigatório na via marítima)!");
    if (d.tpIntermedio <= 0) return QStringLiteral("Favor informar a Forma de Importação!");
    // Only an import on own account goes without an acquirer. The CNPJ must be exactly 14 digits
    // after trimming, so one typed with its punctuation (18 characters) is refused. Neither its
    // check digits nor the existence of the state is verified here.
    if (d.tpIntermedio != 1) {
        const QString cnpj = d.cnpjAdquirente.trimmed();
        bool digitos = cnpj.size() == 14;
        for (QChar c : cnpj) digitos = digitos && c.isDigit();
        if (!digitos) return QStringLiteral("Favor informar o CNPJ do adquirente ou encomendante (14 dígitos)!");
        if (d.ufAdquirente.trimmed().size() != 2) return QStringLiteral("Favor informar a UF do adquirente ou encomendante!");
    }
    if (d.codigoFabricante.trimmed().isEmpty()) return QStringLiteral("Favor informar o Código do Fabricante estrangeiro!");
    return {};
}

// One statement inserts or replaces, so existe is not consulted. ON CONFLICT needs a unique index
// or constraint on numero, loja and codigo_produto. The parameters follow the column list from $1
// to $16; a new column has to be added to the list, the placeholders, the update part and the
// values. The acquirer's state is stored in capitals, "sp" becoming "SP".
void GravarDadosImportacao(QSqlDatabase db, const DadosImportacao& d)
{
    pgdireto::Executa(
        db,
        QStringLiteral("INSERT INTO nota_importacao (numero, loja, codigo_produto, numero_di_dsi_da, data, codigo_exportador, "
                       "uf_desembaraco_aduaneiro, nome_estado_desembaraco_aduaneiro, nome_cidade_desembaraco_aduaneiro, "
                       "data_desembaraco_aduaneiro, tp_via_transp, vafrmm, tp_intermedio, cnpj_adquirente, uf_adquirente, "
                       "codigo_fabricante) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16) "
                       "ON CONFLICT (numero, loja, codigo_produto) DO UPDATE SET numero_di_dsi_da = EXCLUDED.numero_di_dsi_da, "
                       "data = EXCLUDED.data, codigo_exportador = EXCLUDED.codigo_exportador, "
                       "uf_desembaraco_aduaneiro = EXCLUDED.uf_desembaraco_aduaneiro, "
                       "nome_estado_desembaraco_aduaneiro = EXCLUDED.nome_estado_desembaraco_aduaneiro, "
                       "nome_cidade_desembaraco_aduaneiro = EXCLUDED.nome_cidade_desembaraco_aduaneiro, "
                       "data_desembaraco_aduaneiro = EXCLUDED.data_desembaraco_aduaneiro, tp_via_transp = EXCLUDED.tp_via_transp, "
                       "vafrmm = EXCLUDED.vafrmm, tp_intermedio = EXCLUDED.tp_intermedio, "
                       "cnpj_adquirente = EXCLUDED.cnpj_adquirente, uf_adquirente = EXCLUDED.uf_adquirente, "
                       "codigo_fabricante = EXCLUDED.codigo_fabricante"),
        {QString::number(d.numero), QString::number(d.loja), QString::number(d.codigoProduto), d.numeroDi, textoDataDetalhe(d.data),
         inteiroOuNuloDetalhe(d.codigoExportador), d.uf, d.nomeEstado, d.nomeCidade, textoDataDetalhe(d.dataDesembaraco),
         inteiroOuNuloDetalhe(d.tpViaTransp), d.vAfrmm.toString(2), inteiroOuNuloDetalhe(d.tpIntermedio), d.cnpjAdquirente.trimmed(),
         d.ufAdquirente.trimmed().toUpper(), d.codigoFabricante.trimmed()});
}

// The table has a row per city, so grouping leaves one entry per state; MIN picks a single name
// where the rows of a state differ in spelling. Rows without an abbreviation are left out.
std::vector<std::pair<QString, QString>> EstadosCidades(QSqlDatabase db)
{
    const auto r = pgdireto::Executa(
        db, QStringLiteral("SELECT sigla_estado, MIN(trim(nome_uf)) FROM cidades WHERE sigla_estado IS NOT NULL "
                           "GROUP BY sigla_estado ORDER BY sigla_estado"));
    std::vector<std::pair<QString, QString>> l;
    for (const auto& linha : r.linhas) l.emplace_back(linha[0].value_or(QString()), linha[1].value_or(QString()));
    return l;
}

// A state with no rows in the table gives an empty list, not an error.
QStringList CidadesDoEstado(QSqlDatabase db, const QString& uf)
{
    const auto r = pgdireto::Executa(
        db, QStringLiteral("SELECT nome_cidade FROM cidades WHERE sigla_estado = $1 ORDER BY nome_cidade"), {uf.trimmed()});
    QStringList l;
    for (const auto& linha : r.linhas) l << linha[0].value_or(QString());
    return l;
}

}  // namespace nfeitens

#include "sales/posting/lancamento.h"

#include "cash/contexto_caixa.h"
#include "platform/decimal.h"
#include "products/estoque.h"
#include "sales/posting/sql_venda.h"
#include "sales/posting/rateio.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"

#include <QMap>
#include <QMutex>
#include <QSet>

#include <map>

namespace UFuncoesVendas {

namespace {

using namespace sql;
using UFuncoesCaixa::RelogioNegocio;

bool Bool(const Valor& v) { return v && (*v == QLatin1String("t") || *v == QLatin1String("true")); }
QString M(Currency c) { return c.toString(2); }

// The columns of a table, cached per connection and table.
QStringList ColunasCache(QSqlDatabase db, const QString& tabela)
{
    static QMutex mutex;
    static QMap<QString, QStringList> cache;
    const QString chave = db.connectionName() + QLatin1Char('/') + tabela.toLower();
    {
        QMutexLocker l(&mutex);
        if (cache.contains(chave)) return cache.value(chave);
    }
    const QStringList cols = sql::Colunas(db, tabela);
    if (!cols.isEmpty()) {
        QMutexLocker l(&mutex);
        cache.insert(chave, cols);
    }
    return cols;
}

// The columns the work table shares with the permanent one, minus those the posting sets itself.
QStringList Comuns(QSqlDatabase db, const QString& origem, const QString& destino, const QSet<QString>& fora)
{
    const QStringList dest = ColunasCache(db, destino);
    QStringList r;
    for (const QString& c : ColunasCache(db, origem))
        if (!fora.contains(c) && dest.contains(c)) r << c;
    return r;
}

QString Lista(const QStringList& cols, const QString& prefixo = QString())
{
    QStringList r;
    for (const QString& c : cols) r << prefixo + c;
    return r.join(QStringLiteral(", "));
}

template <typename T, typename F>
QString Vetor(const std::vector<T>& v, F texto)
{
    QStringList r;
    for (const T& x : v) r << texto(x);
    return QLatin1Char('{') + r.join(QLatin1Char(',')) + QLatin1Char('}');
}

struct Cabecalho {
    QString np, tipo;
    Currency total, subTotal, desconto, juros, frete, valeCompra, troco, comissao;
    int cliente = 0;
    QString nomeCliente;
    QDate emissao;
    bool boleto = false;
    bool usarCashback = false;
    Currency outros;
};

Cabecalho LerCabecalho(QSqlDatabase db, const TabelasVenda& t)
{
    const auto r = Q(db, QStringLiteral("SELECT COALESCE(np, 'P'), COALESCE(tipo, 'V'), total, sub_total, desconto, "
                                        "juros, frete, vale_compra, troco, comissao, codigo_cliente, nome_cliente, "
                                        "emissao, boleto, COALESCE(usar_cashback, false), outros FROM ") +
                             t.vendas1);
    if (r.linhas.empty()) throw EVenda(QStringLiteral("Não há venda aberta nesta estação."));
    if (r.linhas.size() > 1) throw EVenda(QStringLiteral("A venda aberta desta estação tem mais de um cabeçalho."));
    const auto& l = r.linhas[0];
    Cabecalho c;
    c.np = Txt(l[0]).trimmed().toUpper();
    c.tipo = Txt(l[1]).trimmed().toUpper();
    c.total = Moeda(l[2]);
    c.subTotal = Moeda(l[3]);
    c.desconto = Moeda(l[4]);
    c.juros = Moeda(l[5]);
    c.frete = Moeda(l[6]);
    c.valeCompra = Moeda(l[7]);
    c.troco = Moeda(l[8]);
    c.comissao = Moeda(l[9]);
    c.cliente = Int(l[10]);
    c.nomeCliente = Txt(l[11]);
    c.emissao = l[12] ? QDate::fromString(*l[12], Qt::ISODate) : RelogioNegocio::Hoje();
    c.boleto = Txt(l[13]).trimmed().toUpper() == QLatin1String("S");
    c.usarCashback = Bool(l[14]);
    c.outros = Moeda(l[15]);
    return c;
}

struct Item {
    int pk = 0;
    qint64 codigo = 0;
    Decimal qtd;
    Currency valorTotal;
    bool naBase = true;
    bool puxouOrcamento = false, puxouCondicional = false;
    bool grade = false, lote = false;
    Currency descontoItem;
};

struct Parametros {
    bool habilitaComissao = false;
    bool senhaRetirada = false;
    bool retirarEstoqueOrcamento = false;
    bool pontosAtivos = false;
    int pontos = 0;
};

bool Logico(const Valor& v)
{
    const QString s = Txt(v).trimmed().toUpper();
    return s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("S") || s == QLatin1String("1");
}

// A setting of this station's row; false when the table, the column or the row is missing.
bool Parametro(QSqlDatabase db, const QString& tabela, const QString& coluna, int estacao)
{
    if (!funcoes::CampoExiste(tabela, coluna, db)) return false;
    const bool porEstacao = funcoes::CampoExiste(tabela, QStringLiteral("estacao"), db);
    const auto r = Q(db,
                     QStringLiteral("SELECT %1::text FROM %2").arg(coluna, tabela) +
                         (porEstacao ? QStringLiteral(" WHERE estacao = $1::integer") : QStringLiteral(" LIMIT 1")),
                     porEstacao ? std::vector<Valor>{N(estacao)} : std::vector<Valor>{});
    return !r.vazio() && Logico(r.linhas[0][0]);
}

Parametros LerParametros(QSqlDatabase db, int estacao)
{
    Parametros p;
    p.habilitaComissao = Parametro(db, QStringLiteral("parametros_vendas"), QStringLiteral("habilita_comissao"), estacao);
    p.senhaRetirada =
        Parametro(db, QStringLiteral("parametros_vendas"), QStringLiteral("imprimir_senha_para_retirada"), estacao);
    p.retirarEstoqueOrcamento =
        Parametro(db, QStringLiteral("parametros_orcamento"), QStringLiteral("retirar_estoque"), estacao);
    if (funcoes::TabelaExiste(QStringLiteral("programa_pontos"), db)) {
        const auto r = Q(db, QStringLiteral("SELECT ativo, pontos FROM programa_pontos LIMIT 1"));
        if (!r.vazio()) {
            p.pontosAtivos = Txt(r.linhas[0][0]).trimmed().toUpper() == QLatin1String("S");
            p.pontos = Int(r.linhas[0][1]);
        }
    }
    return p;
}

// Everything the transaction needs, gathered before it opens.
struct Preparo {
    TabelasVenda t;
    Cabecalho cab;
    Parametros par;
    qint64 protocolo = 0;
    int sequenciaDia = 0;
    QDate hoje;
    QStringList colsCabecalho, colsItens, colsServicos, colsCartoes, colsCheques, colsParcelas, colsFormas;
};

QStringList ColunasCabecalho(QSqlDatabase db, const TabelasVenda& t)
{
    return Comuns(db, t.vendas1, QStringLiteral("vendas1"),
                  {QStringLiteral("numero"), QStringLiteral("numero_protocolo"), QStringLiteral("hora"),
                   QStringLiteral("lancado"), QStringLiteral("numero_mesa"), QStringLiteral("estacao"),
                   QStringLiteral("numero_caixa"), QStringLiteral("turno"), QStringLiteral("sequencia_dia"),
                   QStringLiteral("vale_compra"), QStringLiteral("credito_compra_gerado"), QStringLiteral("troco")});
}

int LancarNoBanco(QSqlDatabase db, const PedidoLancamento& pedido, const Preparo& p,
                  UFuncoesProdutos::ServicoEstoque& estoque, const UFuncoesProdutos::Configuracao& cfg)
{
    const TabelasVenda& t = p.t;
    const Cabecalho& cab = p.cab;

    // The register must still be open: a closing on another station waits for this posting or
    // this posting sees the register closed.
    const auto cx = Q(db,
                      QStringLiteral("SELECT numero FROM caixa WHERE numero = $1::integer AND estacao = $2::integer "
                                     "AND fechado = 'N' FOR SHARE"),
                      {N(pedido.numeroCaixa), N(pedido.estacao)});
    if (cx.vazio()) throw EVenda(QStringLiteral("O caixa está fechado, verifique!"));

    // Store credit: with change kept as new credit, the credit used is what the change leaves.
    Currency valeCompra = cab.valeCompra, troco = cab.troco, creditoGerado;
    if (valeCompra > Currency() && troco > Currency() && pedido.gerarCreditoComTroco) {
        creditoGerado = troco;
        valeCompra = valeCompra - troco;
        troco = Currency();
    }
    if (!(cab.valeCompra > Currency())) valeCompra = Currency();

    // Header.
    const QString cols = Lista(p.colsCabecalho);
    const auto ins = Q(db,
                       QStringLiteral("INSERT INTO vendas1 (") + cols +
                           QStringLiteral(", numero_protocolo, hora, lancado, numero_mesa, estacao, numero_caixa, turno, "
                                          "sequencia_dia, vale_compra, credito_compra_gerado, troco) SELECT ") +
                           Lista(p.colsCabecalho, QStringLiteral("t.")) +
                           QStringLiteral(", $1::bigint, $2::time, 'S', COALESCE(NULLIF(TRIM(t.numero_mesa), ''), '0'), "
                                          "$3::integer, $4::integer, $5::integer, $6::integer, $7::numeric, "
                                          "$8::numeric, $9::numeric FROM ") +
                           t.vendas1 + QStringLiteral(" t RETURNING numero"),
                       {QString::number(p.protocolo), RelogioNegocio::Agora().time().toString(QStringLiteral("HH:mm:ss")),
                        N(pedido.estacao), N(pedido.numeroCaixa), N(pedido.turno),
                        p.sequenciaDia > 0 ? Valor(N(p.sequenciaDia)) : std::nullopt, M(valeCompra), M(creditoGerado),
                        M(troco)});
    const int numero = Int(ins.linhas.at(0).at(0));

    // Document, seller name and commission (the commission of a table's sale stays as copied).
    const bool mesa = pedido.tipoMesa == TipoMesa::Mesa || pedido.tipoMesa == TipoMesa::Apartamento;
    const QString taxa = QStringLiteral("COALESCE((SELECT %1 FROM vendedores v WHERE v.codigo = "
                                        "vendas1.codigo_vendedor), 0)");
    QString comissao;
    if (!mesa) {
        if (p.par.habilitaComissao)
            comissao = QStringLiteral(", valor_comissao = CASE WHEN COALESCE(comissao, 0) > 0 THEN "
                                      "COALESCE(sub_total, 0) * comissao / 100 ELSE valor_comissao END");
        else if (cab.tipo == QLatin1String("V"))
            comissao = QStringLiteral(", comissao = %1, valor_comissao = COALESCE(total, 0) * %1 / 100")
                           .arg(taxa.arg(QStringLiteral("comissao")));
        else
            comissao = QStringLiteral(", comissao_prazo = %1, valor_comissao_prazo = COALESCE(total, 0) * %1 / 100")
                           .arg(taxa.arg(QStringLiteral("comissao_prazo")));
    }
    Q(db,
      QStringLiteral("UPDATE vendas1 SET documento = CASE WHEN COALESCE(documento, 0) = 0 THEN numero ELSE documento "
                     "END, nome_vendedor = COALESCE(NULLIF(TRIM(nome_vendedor), ''), (SELECT v.nome FROM vendedores "
                     "v WHERE v.codigo = vendas1.codigo_vendedor))") +
          comissao + QStringLiteral(" WHERE numero = $1::integer"),
      {N(numero)});

    // Customer: last purchase, seller, points, store credit (relative, never below zero).
    if (cab.cliente > 0) {
        const int pontos = (p.par.pontosAtivos && p.par.pontos > 0)
                               ? static_cast<int>((cab.total.raw() / Currency::kOne) / p.par.pontos)
                               : 0;
        const auto c = Q(db,
                         QStringLiteral("UPDATE clientes SET ultima_compra = $2::date, codigo_vendedor = "
                                        "h.codigo_vendedor, nome_vendedor = h.nome_vendedor, pontos = "
                                        "COALESCE(clientes.pontos, 0) + $3::integer, credito_compra = "
                                        "COALESCE(clientes.credito_compra, 0) - $4::numeric FROM vendas1 h WHERE h.numero = $5::integer AND "
                                        "clientes.codigo = $1::integer RETURNING credito_compra"),
                         {N(cab.cliente), cab.emissao.toString(Qt::ISODate), N(pontos), M(valeCompra), N(numero)});
        if (!c.vazio() && Moeda(c.linhas[0][0]).isNegative())
            throw EVenda(QStringLiteral("O cliente não tem crédito de compra suficiente para esta venda."));
    }

    // Cashback spent: a debit on the customer's running balance, taken under the customer's lock
    // (the update above holds it), never below zero.
    if (cab.usarCashback && cab.outros > Currency()) {
        if (cab.cliente <= 0) throw EVenda(QStringLiteral("Informe o cliente para usar o cashback."));
        Q(db, QStringLiteral("SELECT codigo FROM clientes WHERE codigo = $1::integer FOR UPDATE"), {N(cab.cliente)});
        const auto sc = Q(db,
                          QStringLiteral("INSERT INTO saldo_cashback (numero, pk_vendas2, codigo_cashback, "
                                         "codigo_cliente, data, valor, tipo, saldo) VALUES ($1::integer, 0, 0, "
                                         "$2::integer, CURRENT_TIMESTAMP, $3::numeric, 2, COALESCE((SELECT saldo FROM "
                                         "saldo_cashback WHERE codigo_cliente = $2::integer ORDER BY id DESC LIMIT 1), "
                                         "0) - $3::numeric) RETURNING saldo"),
                          {N(numero), N(cab.cliente), M(cab.outros)});
        if (Moeda(sc.linhas.at(0).at(0)).isNegative())
            throw EVenda(QStringLiteral("O cliente não tem saldo de cashback suficiente para esta venda."));
    }

    // Items, from the smallest line total to the largest.
    const auto ri = Q(db, QStringLiteral("SELECT pk, codigo_produto, qtd, valor_total, COALESCE(rateio_desconto, true), "
                                         "COALESCE(puxou_orcamento, false), COALESCE(puxou_condicional, false), "
                                         "grade, lote, desconto FROM ") +
                              t.vendas2 + QStringLiteral(" ORDER BY valor_total, pk"));
    std::vector<Item> itens;
    std::vector<LinhaRateio> linhas;
    bool descontoPorItem = false;
    Currency somaDescontos;
    for (const auto& l : ri.linhas) {
        Item it;
        it.pk = Int(l[0]);
        it.codigo = l[1] ? l[1]->toLongLong() : 0;
        it.qtd = Dec(l[2]);
        it.valorTotal = Moeda(l[3]);
        it.naBase = Bool(l[4]);
        it.puxouOrcamento = Bool(l[5]);
        it.puxouCondicional = Bool(l[6]);
        it.grade = Txt(l[7]).trimmed().toUpper() == QLatin1String("S");
        it.lote = Txt(l[8]).trimmed().toUpper() == QLatin1String("S");
        it.descontoItem = Moeda(l[9]);
        if (it.codigo <= 0) throw EVenda(QStringLiteral("Há um item da venda sem código de produto."));
        if (it.descontoItem > Currency()) descontoPorItem = true;
        somaDescontos = somaDescontos + it.descontoItem;
        itens.push_back(it);
        linhas.push_back({it.valorTotal, it.naBase});
    }
    const std::vector<ParteRateio> partes =
        Ratear(linhas, cab.subTotal, cab.desconto, descontoPorItem, cab.juros, cab.frete);

    if (!itens.empty()) {
        const auto seq = Q(db, QStringLiteral("SELECT nextval(pg_get_serial_sequence('vendas2', 'pk')) FROM "
                                              "generate_series(1, $1::integer)"),
                           {N(static_cast<int>(itens.size()))});
        std::vector<int> novos;
        for (const auto& l : seq.linhas) novos.push_back(Int(l[0]));
        std::vector<bool> baixa;
        for (const Item& it : itens)
            baixa.push_back(cfg.baixarEstoque && !it.puxouCondicional &&
                            !(it.puxouOrcamento && p.par.retirarEstoqueOrcamento));
        std::vector<size_t> idx(itens.size());
        for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
        auto parte = [&](auto campo) {
            return Vetor(idx, [&](size_t i) { return partes[i].aplicado || campo(partes[i]).raw() != 0
                                                      ? M(campo(partes[i])) : QStringLiteral("0"); });
        };
        Q(db,
          QStringLiteral("INSERT INTO vendas2 (pk, numero, estacao, baixou_estoque, valor_desconto_rateado, "
                         "valor_acrescimo_rateado, valor_frete_rateado, valor_total_rateado, codigo_cfop, un, ") +
              Lista(p.colsItens) +
              QStringLiteral(") SELECT r.novo, $1::integer, $2::integer, r.baixa, r.d, r.a, r.f, r.tt, "
                             "COALESCE(NULLIF(t.codigo_cfop, 0), 1), COALESCE(NULLIF(TRIM(t.un), ''), 'UN'), ") +
              Lista(p.colsItens, QStringLiteral("t.")) + QStringLiteral(" FROM ") + t.vendas2 +
              QStringLiteral(" t JOIN unnest($3::integer[], $4::integer[], $5::boolean[], $6::numeric[], "
                             "$7::numeric[], $8::numeric[], $9::numeric[]) AS r(pk, novo, baixa, d, a, f, tt) ON r.pk "
                             "= t.pk"),
          {N(numero), N(pedido.estacao), Vetor(itens, [](const Item& i) { return N(i.pk); }),
           Vetor(novos, [](int n) { return N(n); }), Vetor(baixa, [](bool b) { return b ? "t" : "f"; }),
           parte([](const ParteRateio& x) { return x.desconto; }),
           parte([](const ParteRateio& x) { return x.acrescimo; }),
           parte([](const ParteRateio& x) { return x.frete; }),
           parte([](const ParteRateio& x) { return x.totalRateado; })});
        if (descontoPorItem)
            Q(db, QStringLiteral("UPDATE vendas1 SET desconto = $2::numeric WHERE numero = $1::integer"),
              {N(numero), M(somaDescontos)});

        // Grid and lot rows of a product belong to its first line with grid (lot): each cell moves once.
        std::map<qint64, size_t> linhaGrade, linhaLote;
        for (size_t i = 0; i < itens.size(); ++i) {
            if (itens[i].grade) linhaGrade.emplace(itens[i].codigo, i);
            if (itens[i].lote) linhaLote.emplace(itens[i].codigo, i);
        }
        std::vector<UFuncoesProdutos::ItemBaixa> lista;
        const QString motivo = QStringLiteral("LANÇAMENTO DE VENDA - Nº ") + N(numero);
        for (size_t i = 0; i < itens.size(); ++i) {
            UFuncoesProdutos::ItemBaixa b;
            b.codigo = QString::number(itens[i].codigo);
            b.quantidade = itens[i].qtd;
            b.retirar = baixa[i];
            b.tipo = cab.tipo;
            b.motivo = motivo;
            lista.push_back(std::move(b));
        }
        auto mapa = [&](const std::map<qint64, size_t>& m) {
            std::vector<std::pair<qint64, int>> v;
            for (const auto& [cod, i] : m) v.emplace_back(cod, novos[i]);
            return v;
        };
        if (!linhaGrade.empty()) {
            const auto g = Q(db, QStringLiteral("SELECT codigo_produto, COALESCE(codigo_tamanho, 0), "
                                                "COALESCE(codigo_cor, 0), COALESCE(qtd, 0) FROM ") +
                                     t.grade + QStringLiteral(" ORDER BY pk"));
            for (const auto& l : g.linhas) {
                const auto it = linhaGrade.find(l[0] ? l[0]->toLongLong() : 0);
                if (it == linhaGrade.end()) continue;
                lista[it->second].grade.push_back({Int(l[1]), Int(l[2]), Dec(l[3])});
            }
            const auto m = mapa(linhaGrade);
            Q(db,
              QStringLiteral("INSERT INTO vendas_grade (numero, codigo_produto, codigo_cor, codigo_tamanho, qtd, "
                             "vendas2_pk) SELECT $1::integer, g.codigo_produto, g.codigo_cor, g.codigo_tamanho, "
                             "g.qtd, m.novo FROM ") +
                  t.grade +
                  QStringLiteral(" g JOIN unnest($2::bigint[], $3::integer[]) AS m(cod, novo) ON m.cod = "
                                 "g.codigo_produto ORDER BY g.pk"),
              {N(numero), Vetor(m, [](const auto& x) { return QString::number(x.first); }),
               Vetor(m, [](const auto& x) { return N(x.second); })});
        }
        if (!linhaLote.empty()) {
            const auto g = Q(db, QStringLiteral("SELECT codigo_produto, COALESCE(lote_pk, 0), COALESCE(qtd, 0) FROM ") +
                                     t.lote + QStringLiteral(" ORDER BY pk"));
            for (const auto& l : g.linhas) {
                const auto it = linhaLote.find(l[0] ? l[0]->toLongLong() : 0);
                if (it == linhaLote.end()) continue;
                // Lot stock moves by whole units, as the lot table has always been moved.
                lista[it->second].lotes.push_back({Int(l[1]), Dec(l[2]).roundTo(0)});
            }
            const auto m = mapa(linhaLote);
            Q(db,
              QStringLiteral("INSERT INTO vendas_lote (numero, codigo_produto, lote_pk, lote, qtd, vendas2_pk) SELECT "
                             "$1::integer, g.codigo_produto, g.lote_pk, g.lote, g.qtd, m.novo FROM ") +
                  t.lote +
                  QStringLiteral(" g JOIN unnest($2::bigint[], $3::integer[]) AS m(cod, novo) ON m.cod = "
                                 "g.codigo_produto ORDER BY g.pk"),
              {N(numero), Vetor(m, [](const auto& x) { return QString::number(x.first); }),
               Vetor(m, [](const auto& x) { return N(x.second); })});
        }
        UFuncoesProdutos::BaixaEstoqueLista(estoque, cfg, numero, cab.emissao, std::move(lista));
    }

    // Services.
    if (!p.colsServicos.isEmpty())
        Q(db,
          QStringLiteral("INSERT INTO vendas6 (numero, ") + Lista(p.colsServicos) +
              QStringLiteral(") SELECT $1::integer, ") + Lista(p.colsServicos) + QStringLiteral(" FROM ") + t.vendas6 +
              QStringLiteral(" ORDER BY pk"),
          {N(numero)});

    // Receivables and payment rows.
    const QString historicoBoleto = cab.boleto ? QStringLiteral(" \"BOLETO\"") : QString();
    if (cab.tipo == QLatin1String("V")) {
        const auto rec = Q(
            db,
            QStringLiteral("INSERT INTO receber (estacao, codigo_cliente, nome_cliente, emissao, vencimento, documento, "
                           "documento_vendas, abc, valor, recebido, data_recebimento, valor_recebido, historico, "
                           "numero_protocolo, possui_nota) SELECT estacao, codigo_cliente, nome_cliente, emissao, "
                           "emissao, numero, documento, '1/1', total, 'S', emissao, total, $2, numero_protocolo, "
                           "possui_nota FROM vendas1 WHERE numero = $1::integer RETURNING lancamento"),
            {N(numero), QStringLiteral("VENDA A VISTA") + historicoBoleto});
        Q(db, QStringLiteral("UPDATE vendas1 SET descricao = NULL, receber = $2::integer WHERE numero = $1::integer"),
          {N(numero), Txt(rec.linhas.at(0).at(0))});
        QStringList sqls;
        if (!p.colsCartoes.isEmpty())
            sqls << QStringLiteral("INSERT INTO vendas4 (numero, ") + Lista(p.colsCartoes) +
                        QStringLiteral(") SELECT $1::integer, ") + Lista(p.colsCartoes) + QStringLiteral(" FROM ") +
                        t.vendas4 + QStringLiteral(" ORDER BY pk");
        if (!p.colsCheques.isEmpty())
            sqls << QStringLiteral("INSERT INTO vendas5 (numero, ") + Lista(p.colsCheques) +
                        QStringLiteral(") SELECT $1::integer, ") + Lista(p.colsCheques) + QStringLiteral(" FROM ") +
                        t.vendas5 + QStringLiteral(" ORDER BY pk");
        for (const QString& s : sqls) Q(db, s, {N(numero)});
    } else if (cab.tipo == QLatin1String("P")) {
        const auto parc = Q(db, QStringLiteral("SELECT pk, vencimento, valor FROM ") + t.vendas3 +
                                    QStringLiteral(" ORDER BY pk"));
        const int n = static_cast<int>(parc.linhas.size());
        bool entradaFeita = false;
        for (int i = 0; i < n; ++i) {
            const auto& l = parc.linhas[i];
            const QString abc = N(i + 1) + QLatin1Char('/') + N(n);
            const QDate venc = QDate::fromString(Txt(l[1]), Qt::ISODate);
            // Only the first instalment due today is the entry paid at the sale.
            const bool entrada = !entradaFeita && venc == p.hoje;
            const auto rec = Q(
                db,
                QStringLiteral("INSERT INTO receber (estacao, codigo_cliente, nome_cliente, emissao, vencimento, "
                               "documento, documento_vendas, abc, valor, recebido, data_recebimento, valor_recebido, "
                               "historico, numero_protocolo, possui_nota) SELECT estacao, codigo_cliente, "
                               "nome_cliente, emissao, $2::date, numero, documento, $3, $4::numeric, CASE WHEN $5 "
                               "THEN 'S' ELSE 'N' END, CASE WHEN $5 THEN emissao END, CASE WHEN $5 THEN "
                               "$4::numeric END, $6, numero_protocolo, possui_nota FROM vendas1 WHERE numero = "
                               "$1::integer RETURNING lancamento"),
                {N(numero), Txt(l[1]), abc, Txt(l[2]), entrada ? QStringLiteral("true") : QStringLiteral("false"),
                 QStringLiteral("VENDA A PRAZO") + historicoBoleto});
            const QString lancReceber = Txt(rec.linhas.at(0).at(0));
            if (entrada) {
                entradaFeita = true;
                const auto mov = Q(
                    db,
                    QStringLiteral(
                        "INSERT INTO caimov1 (estacao, numero, data, hora, operacao, codigo_cliente, nome_cliente, "
                        "total, juros, desconto, dinheiro, cheque_bom, cheque_pre, cartao, ticket, outros, tipo_cartao, "
                        "bandeira, tipo_cartao_credito, descricao_cartao, troco, credito_compra, credito_compra_gerado, "
                        "codigo_vendedor, nome_vendedor, descricao_outros, usar_cashback, numero_venda, estornado, "
                        "turno) SELECT $2::integer, $3::integer, $4::date, $5::time, 'R', h.codigo_cliente, "
                        "h.nome_cliente, $6::numeric, 0, 0, t.dinheiro, t.cheque_bom, t.cheque_pre, t.cartao, "
                        "t.ticket, t.outros, t.tipo_cartao, t.bandeira, t.tipo_cartao_credito, t.descricao_cartao, "
                        "t.troco, t.vale_compra, h.credito_compra_gerado, h.codigo_vendedor, h.nome_vendedor, CASE "
                        "WHEN h.usar_cashback THEN 'CashBack' ELSE h.descricao_outros END, h.usar_cashback, h.numero, "
                        "'N', $7::integer FROM vendas1 h, ") +
                        t.vendas1 + QStringLiteral(" t WHERE h.numero = $1::integer RETURNING lancamento"),
                    {N(numero), N(pedido.estacao), N(pedido.numeroCaixa), p.hoje.toString(Qt::ISODate),
                     RelogioNegocio::Agora().time().toString(QStringLiteral("HH:mm:ss")), Txt(l[2]), N(pedido.turno)});
                const QString lancMov = Txt(mov.linhas.at(0).at(0));
                Q(db,
                  QStringLiteral("INSERT INTO caimov2 (lancamento, estacao, numero, data, operacao, documento, abc, "
                                 "valor, lanc_receber, flag, tmp_valor) VALUES ($1::integer, $2::integer, "
                                 "$3::integer, $4::date, 'R', $5::integer, $6, $7::numeric, $8::integer, 1, 0)"),
                  {lancMov, N(pedido.estacao), N(pedido.numeroCaixa), p.hoje.toString(Qt::ISODate), N(numero), abc,
                   Txt(l[2]), lancReceber});
                Q(db,
                  QStringLiteral("UPDATE vendas1 SET dinheiro = 0, cheque_bom = 0, cheque_pre = 0, cartao = 0, "
                                 "ticket = 0, outros = 0, vale_compra = 0, credito_compra_gerado = 0, troco = 0, "
                                 "tipo_cartao = NULL, bandeira = NULL, tipo_cartao_credito = NULL, descricao_cartao = "
                                 "NULL, descricao_outros = NULL, usar_cashback = false WHERE numero = $1::integer"),
                  {N(numero)});
                if (!p.colsCartoes.isEmpty())
                    Q(db,
                      QStringLiteral("INSERT INTO caimov4 (lancamento, ") + Lista(p.colsCartoes) +
                          QStringLiteral(") SELECT $1::integer, ") + Lista(p.colsCartoes) + QStringLiteral(" FROM ") +
                          t.vendas4 + QStringLiteral(" ORDER BY pk"),
                      {lancMov});
            }
            Q(db,
              QStringLiteral("INSERT INTO vendas3 (numero, vencimento, valor, numero_parcela, receber) SELECT "
                             "$1::integer, vencimento, valor, numero_parcela, $3::integer FROM ") +
                  t.vendas3 + QStringLiteral(" WHERE pk = $2::integer"),
              {N(numero), Txt(l[0]), lancReceber});
        }
        Q(db, QStringLiteral("UPDATE vendas1 SET troco = 0 WHERE numero = $1::integer AND troco < 0"), {N(numero)});
    }
    if (cab.tipo == QLatin1String("V") && !p.colsFormas.isEmpty())
        Q(db,
          QStringLiteral("INSERT INTO vendas_formas_pagamentos (numero, ") + Lista(p.colsFormas) +
              QStringLiteral(") SELECT $1::integer, ") + Lista(p.colsFormas) + QStringLiteral(" FROM ") +
              t.formasPagamento + QStringLiteral(" ORDER BY pk"),
          {N(numero)});

    // Origins: each budget and conditional sale the lines came from is closed by a guarded update;
    // one another sale already closed refuses the posting, naming that sale.
    const auto orc = Q(db, QStringLiteral("SELECT DISTINCT numero_orcamentos1 FROM (SELECT numero_orcamentos1 FROM ") +
                               t.vendas2 + QStringLiteral(" UNION ALL SELECT numero_orcamentos1 FROM ") + t.vendas6 +
                               QStringLiteral(") o WHERE COALESCE(numero_orcamentos1, 0) > 0 ORDER BY 1"));
    for (const auto& l : orc.linhas) {
        const QString b = Txt(l[0]);
        const auto u = Q(db,
                         QStringLiteral("UPDATE orcamentos1 SET venda = 'S', numero_venda = $1::integer WHERE numero = "
                                        "$2::integer AND COALESCE(venda, 'N') <> 'S' RETURNING numero"),
                         {N(numero), b});
        if (!u.vazio()) continue;
        const auto quem = Q(db, QStringLiteral("SELECT numero_venda FROM orcamentos1 WHERE numero = $1::integer"), {b});
        if (quem.vazio()) throw EVenda(QStringLiteral("O orçamento nº %1 não foi encontrado.").arg(b));
        throw EVenda(QStringLiteral("O orçamento nº %1 já foi vendido na venda nº %2.").arg(b, Txt(quem.linhas[0][0])));
    }
    const auto cond = Q(db, QStringLiteral("SELECT DISTINCT numero_condicional1 FROM ") + t.vendas2 +
                                QStringLiteral(" WHERE COALESCE(numero_condicional1, 0) > 0 ORDER BY 1"));
    for (const auto& l : cond.linhas) {
        const QString c = Txt(l[0]);
        const auto u = Q(db,
                         QStringLiteral("UPDATE condicional1 SET venda = 'S', numero_venda = $1::integer WHERE tipo = 0 "
                                        "AND numero = $2::integer AND COALESCE(venda, 'N') <> 'S' RETURNING numero"),
                         {N(numero), c});
        if (!u.vazio()) continue;
        const auto quem = Q(db,
                            QStringLiteral("SELECT numero_venda FROM condicional1 WHERE tipo = 0 AND numero = $1::integer "
                                           "AND venda = 'S'"),
                            {c});
        if (!quem.vazio())
            throw EVenda(QStringLiteral("O condicional nº %1 já foi vendido na venda nº %2.").arg(c, Txt(quem.linhas[0][0])));
    }

    // The open sale ends with the posting: a crash after the commit never offers it again.
    LimparTabelasTMP(t, db);
    return numero;
}

}  // namespace

int ProximoContadorDia(const QString& serie, const QDate& dia, QSqlDatabase db)
{
    const auto r = Q(db,
                     QStringLiteral("INSERT INTO contadores_dia (serie, data, valor) VALUES ($1, $2::date, 1) ON "
                                    "CONFLICT (serie, data) DO UPDATE SET valor = contadores_dia.valor + 1 RETURNING "
                                    "valor"),
                     {serie, dia.toString(Qt::ISODate)});
    return Int(r.linhas.at(0).at(0));
}

ResultadoLancamento Lancar(QSqlDatabase db, const PedidoLancamento& pedido)
{
    ResultadoLancamento res;
    try {
        if (funcoes::ProfundidadeTransacao(db) > 0)
            throw EVenda(QStringLiteral("A venda não pode ser lançada dentro de outra transação."));
        Preparo p{TabelasVenda(pedido.estacao), {}, {}, 0, 0, RelogioNegocio::Hoje(), {}, {}, {}, {}, {}, {}, {}};
        p.cab = LerCabecalho(db, p.t);
        const bool nfce = pedido.fiscal && pedido.fiscal->NFCeAtiva();
        const bool sat = pedido.fiscal && pedido.fiscal->SATAtivo();
        if (p.cab.np == QLatin1String("N") && !nfce)
            throw EVenda(QStringLiteral("A NFCE não está ativa neste computador, verifique e tente novamente!"));
        if (p.cab.np == QLatin1String("S") && !sat)
            throw EVenda(QStringLiteral("O SAT não está ativo  neste computador, verifique e tente  novamente!"));
        if (p.cab.np == QLatin1String("N") || p.cab.np == QLatin1String("S"))
            throw EVenda(QStringLiteral("A emissão fiscal não está disponível nesta versão."));
        p.par = LerParametros(db, pedido.estacao);
        p.colsCabecalho = ColunasCabecalho(db, p.t);
        p.colsItens = Comuns(db, p.t.vendas2, QStringLiteral("vendas2"),
                             {QStringLiteral("pk"), QStringLiteral("numero"), QStringLiteral("estacao"),
                              QStringLiteral("rateio_desconto"), QStringLiteral("descricao_completa_linha"),
                              QStringLiteral("valor_desconto_rateado"), QStringLiteral("valor_acrescimo_rateado"),
                              QStringLiteral("valor_frete_rateado"), QStringLiteral("valor_total_rateado"),
                              QStringLiteral("codigo_cfop"), QStringLiteral("un"), QStringLiteral("baixou_estoque")});
        p.colsServicos = Comuns(db, p.t.vendas6, QStringLiteral("vendas6"), {QStringLiteral("pk"), QStringLiteral("numero")});
        p.colsCartoes = Comuns(db, p.t.vendas4, QStringLiteral("vendas4"), {QStringLiteral("pk"), QStringLiteral("numero")});
        p.colsCheques = Comuns(db, p.t.vendas5, QStringLiteral("vendas5"), {QStringLiteral("pk"), QStringLiteral("numero")});
        p.colsFormas = Comuns(db, p.t.formasPagamento, QStringLiteral("vendas_formas_pagamentos"),
                              {QStringLiteral("pk"), QStringLiteral("numero")});

        // Day numbers: counter rows committed before the posting, so stations never abort over them.
        p.protocolo = funcoes::ian13(p.hoje.toString(QStringLiteral("yyyyMMdd")).toLongLong() * 10000 +
                                     ProximoContadorDia(QStringLiteral("PROTOCOLO"), p.hoje, db));
        if (p.par.senhaRetirada) p.sequenciaDia = ProximoContadorDia(QStringLiteral("SEQUENCIA_DIA"), p.hoje, db);

        const UFuncoesProdutos::Configuracao cfg = UFuncoesProdutos::LerConfiguracao(db, pedido.estacao);
        UFuncoesProdutos::ServicoEstoque estoque(db, {pedido.usuario, pedido.idUsuario, QStringLiteral("Vendas")});

        funcoes::EmTransacao(db, [&] {
            ++res.tentativas;
            res.numero = LancarNoBanco(db, pedido, p, estoque, cfg);
        });
        res.lancado = true;
        res.protocolo = p.protocolo;
    } catch (const EDatabaseError& e) {
        res.numero = 0;
        res.mensagem = QStringLiteral("Ocorreu um erro inesperado: ") + e.Message();
    } catch (const Exception& e) {
        res.numero = 0;
        res.mensagem = e.Message();
    } catch (const std::exception& e) {
        res.numero = 0;
        res.mensagem = QStringLiteral("Ocorreu um erro inesperado: ") + QString::fromUtf8(e.what());
    }
    return res;
}

}  // namespace UFuncoesVendas

#include "sales/posting/lancamento.h"

#include "cash/contexto_caixa.h"
#include "platform/decimal.h"
#include "products/estoque.h"
#include "sales/posting/boleto_venda.h"
#include "sales/posting/estorno.h"
#include "sales/posting/sql_venda.h"
#include "sales/posting/rateio.h"
#include "sales/posting/ultima_venda.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <type_traits>
#include <utility>

namespace UFuncoesVendas {

namespace {

using namespace sql;
using UFuncoesCaixa::RelogioNegocio;

bool Bool(const Valor& v) { return v && (*v == QLatin1String("t") || *v == QLatin1String("true")); }
QString M(Currency c) { return c.toString(2); }

// An array parameter's text ({a,b,...}) of what `texto` gives for each element: a text, or a whole
// number written straight into it.
template <typename T, typename F>
QString Vetor(const std::vector<T>& v, F texto)
{
    QString r;
    r.reserve(static_cast<qsizetype>(2 + 8 * v.size()));
    r += QLatin1Char('{');
    bool primeiro = true;
    for (const auto& x : v) {
        if (!primeiro) r += QLatin1Char(',');
        primeiro = false;
        using Elemento = decltype(texto(x));
        if constexpr (std::is_integral_v<Elemento>) {
            char digitos[24];
            const auto fim = std::to_chars(digitos, digitos + sizeof digitos, texto(x)).ptr;
            r += QLatin1StringView(digitos, fim - digitos);
        } else {
            r += texto(x);
        }
    }
    r += QLatin1Char('}');
    return r;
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
    int codigoVeiculo = 0;
    QString placa;
    // Whether the other work tables hold rows (1) or not (0), so that statements over empty ones are
    // not sent; the services' rows counted.
    int servicos = 0, cartoes = 0, cheques = 0, formas = 0, cashback = 0, boletos = 0, grades = 0, lotes = 0;
    // Workshop orders come by their product key (PK_OS2) or as services; optical orders by the number alone.
    // Each list distinct and in text order; the services' part comes with the header, the lines' part
    // from the lines read (ItensRateados).
    QStringList orcamentos, condicionais, ordens, ordensOtica;
    bool offline = false;  // the sale is one an offline NFC-e holds
    int numeroMesa = 0;
    struct Parcela {
        QString pk, vencimento, valor;
    };
    std::vector<Parcela> parcelas;
};

// The open sale's header with whether its other work tables hold rows, the origins of its services
// and whether an offline NFC-e holds it (the lines' origins come with the lines); then `mais`,
// columns of the station's own the read takes with the header (its settings). The server's cost of
// the read is mostly the start of each part of the statement: an EXISTS stops at the first row
// without an aggregate over it, and the lists come unsorted, with repeats, to be put in order by
// CabecalhoLido (an aggregate with DISTINCT or ORDER BY starts a sort for each posting).
QString SqlCabecalho(const TabelasVenda& t, const QString& mais)
{
    return QStringLiteral("SELECT COALESCE(np, 'P'), COALESCE(tipo, 'V'), total, sub_total, desconto, "
                          "juros, frete, vale_compra, troco, comissao, codigo_cliente, nome_cliente, "
                          "emissao, boleto, COALESCE(usar_cashback, false), outros, COALESCE(codigo_veiculo, 0), "
                          "upper(trim(COALESCE(placa, ''))), s.qvr_servicos, EXISTS (SELECT FROM %1)::integer, "
                          "EXISTS (SELECT FROM %2)::integer, EXISTS (SELECT FROM %3)::integer, EXISTS (SELECT FROM "
                          "%4)::integer, EXISTS (SELECT FROM %5)::integer, s.qvr_orcamentos, s.qvr_ordens, "
                          "COALESCE(NULLIF(TRIM(numero_mesa), ''), '0'), (SELECT string_agg(pk || '|' || "
                          "COALESCE(to_char(vencimento, 'YYYY-MM-DD'), '') || '|' || COALESCE(valor, 0), ';') FROM "
                          "%6), EXISTS (SELECT FROM %7)::integer, EXISTS (SELECT FROM %8)::integer, t.numero > 0 AND "
                          "EXISTS (SELECT 1 FROM vendas_nfce_off o WHERE o.numero_venda_sem_retorno = t.numero)")
               .arg(t.vendas4, t.vendas5, t.formasPagamento, t.cashback, t.boleto, t.vendas3, t.grade, t.lote) +
           mais + QStringLiteral(" FROM ") + t.vendas1 +
           QStringLiteral(" t CROSS JOIN (SELECT count(*) AS qvr_servicos, string_agg(numero_orcamentos1::text, ',') "
                          "FILTER (WHERE numero_orcamentos1 > 0) AS qvr_orcamentos, string_agg(numero_os1::text, ',') "
                          "FILTER (WHERE numero_os1 > 0) AS qvr_ordens FROM ") +
           t.vendas6 + QStringLiteral(") s");
}

// One row of a result read in place (pgdireto::Bruto), each value taken as the step needs it: the
// lines of a large sale are read without a string made for every value first.
class Celulas {
public:
    Celulas(const pgdireto::Bruto& r, int linha) : m_r(r), m_linha(linha) {}
    QByteArrayView Bytes(int c) const
    {
        QByteArrayView v;
        return m_r.Valor(m_linha, c, v) ? v : QByteArrayView();
    }
    bool Nulo(int c) const { return m_r.Nulo(m_linha, c); }
    qint64 Longo(int c) const { return Bytes(c).toLongLong(); }
    int Int(int c) const { return Bytes(c).toInt(); }
    bool Bool(int c) const
    {
        const QByteArrayView v = Bytes(c);
        return v == "t" || v == "true";
    }
    // The text, trimmed, is `s` (upper case) in either case.
    bool E(int c, char s) const
    {
        const QByteArrayView v = Bytes(c).trimmed();
        return v.size() == 1 && (v[0] == s || v[0] == s + ('a' - 'A'));
    }
    // A number's text as the exact types read it (digits, sign and point: no conversion needed).
    template <typename F>
    auto Numero(int c, F ler) const
    {
        const QByteArrayView v = Bytes(c);
        char16_t texto[64];
        if (v.size() > 64) return ler(QStringView(QString::fromUtf8(v)));
        for (qsizetype i = 0; i < v.size(); ++i) texto[i] = static_cast<unsigned char>(v[i]);
        return ler(QStringView(texto, v.size()));
    }
    Currency Moeda(int c) const
    {
        return Nulo(c) ? Currency() : Numero(c, [](QStringView t) { return Currency::fromString(t); });
    }
    Decimal Dec(int c) const
    {
        return Nulo(c) ? Decimal() : Numero(c, [](QStringView t) { return Decimal::fromString(t); });
    }
    QString Txt(int c) const { return QString::fromUtf8(Bytes(c)); }

private:
    const pgdireto::Bruto& m_r;
    int m_linha;
};

Cabecalho CabecalhoLido(const pgdireto::Bruto& r)
{
    if (r.Linhas() == 0) throw EVenda(QStringLiteral("Não há venda aberta nesta estação."));
    if (r.Linhas() > 1) throw EVenda(QStringLiteral("A venda aberta desta estação tem mais de um cabeçalho."));
    const Celulas l(r, 0);
    Cabecalho c;
    c.np = l.Txt(0).trimmed().toUpper();
    c.tipo = l.Txt(1).trimmed().toUpper();
    c.total = l.Moeda(2);
    c.subTotal = l.Moeda(3);
    c.desconto = l.Moeda(4);
    c.juros = l.Moeda(5);
    c.frete = l.Moeda(6);
    c.valeCompra = l.Moeda(7);
    c.troco = l.Moeda(8);
    c.comissao = l.Moeda(9);
    c.cliente = l.Int(10);
    c.nomeCliente = l.Txt(11);
    c.emissao = l.Nulo(12) ? RelogioNegocio::Hoje() : QDate::fromString(l.Txt(12), Qt::ISODate);
    c.boleto = l.E(13, 'S');
    c.usarCashback = l.Bool(14);
    c.outros = l.Moeda(15);
    c.codigoVeiculo = l.Int(16);
    c.placa = l.Txt(17);
    c.servicos = l.Int(18);
    c.cartoes = l.Int(19);
    c.cheques = l.Int(20);
    c.formas = l.Int(21);
    c.cashback = l.Int(22);
    c.boletos = l.Int(23);
    // distinct and in text order (the numbers' digits alone: the server's order of their texts)
    const auto lista = [&](int coluna) {
        const QStringList v = l.Txt(coluna).split(QLatin1Char(','), Qt::SkipEmptyParts);
        const std::set<QString> distintos(v.begin(), v.end());
        return QStringList(distintos.begin(), distintos.end());
    };
    c.orcamentos = lista(24);
    c.ordens = lista(25);
    c.numeroMesa = l.Txt(26).trimmed().toInt();
    for (const QString& x : l.Txt(27).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList f = x.split(QLatin1Char('|'));
        c.parcelas.push_back({f.value(0), f.value(1), f.value(2)});
    }
    // in the order of their keys (whole numbers)
    std::stable_sort(c.parcelas.begin(), c.parcelas.end(), [](const Cabecalho::Parcela& a, const Cabecalho::Parcela& b) {
        return a.pk.toLongLong() < b.pk.toLongLong();
    });
    c.grades = l.Int(28);
    c.lotes = l.Int(29);
    c.offline = l.Bool(30);
    return c;
}

// The station's settings, read with the header (SqlCabecalho's columns after the header's own).
constexpr int kColunaAjustes = 31;

sql::Ajustes AjustesDoCabecalho(const pgdireto::Bruto& r)
{
    std::vector<Valor> v;
    if (r.Linhas() != 1) return sql::AjustesDosValores(v);
    const Celulas l(r, 0);
    for (int c = kColunaAjustes; c < kColunaAjustes + 8; ++c)
        v.push_back(l.Nulo(c) ? Valor() : Valor(l.Txt(c)));
    return sql::AjustesDosValores(v);
}

// The header's amounts a posting can stand for, whoever filled the work tables: refused, naming
// the field, before anything is written.
void ValidarValoresCabecalho(const Cabecalho& c)
{
    const auto valor = [](Currency v) { return v.toStringBR(2, true); };
    const auto negativo = [&](const char* campo, Currency v) {
        if (v.isNegative())
            throw EVenda(QStringLiteral("O campo \"%1\" da venda não pode ser negativo (%2).")
                             .arg(QString::fromUtf8(campo), valor(v)));
    };
    negativo("Sub-Total", c.subTotal);
    if (c.desconto.isNegative() || c.desconto > c.subTotal)
        throw EVenda(QStringLiteral("O campo \"Desconto\" da venda (%1) deve estar entre 0,00 e o sub-total (%2).")
                         .arg(valor(c.desconto), valor(c.subTotal)));
    negativo("Total", c.total);
    negativo("Juros", c.juros);
    negativo("Frete", c.frete);
    negativo("Comissão", c.comissao);
}

struct Item {
    int pk = 0;
    qint64 codigo = 0;
    Decimal qtd;
    Currency valorTotal;
    bool naBase = true;
    bool puxouOrcamento = false, puxouCondicional = false;
    bool orcamentoRetem = false;  // pulled from a budget line whose finalisation took its stock
    bool grade = false, lote = false;
    Currency descontoItem;
    bool kit = false;  // tipo 'K'
    std::vector<qint64> partesKit;  // the products of a kit line, for the posting's queue
    int condicional = 0, pkCondicional = 0;
};

// The columns each work table shares with the table it is copied into, and the header's and the
// lines' inserts made from them: their texts only depend on the columns and the station's tables,
// so they are read and made once per connection and station.
struct ColunasVenda {
    QStringList cabecalho, itens, servicos, cartoes, cheques, formas, cartoesCaixa, chequesCaixa, formasCaixa;
    QString insercaoCabecalho[4];  // by VarianteComissao
    QString insercaoLinhas[4];     // 1: with cashback rows; 2: with kit lines
};

// Everything the transaction needs, gathered before it opens.
struct Preparo {
    explicit Preparo(TabelasVenda tabelas) : t(std::move(tabelas)) {}
    TabelasVenda t;
    Cabecalho cab;
    Ajustes par;
    qint64 protocolo = 0;
    Boleto boleto;
    int sequenciaDia = 0;
    // The business clock read once, as the posting begins (each reading asks the system for its
    // time zone again): the day and the hour the sale is written with.
    QDate hoje;
    QString hora;
    // the columns the work tables share with the sale's tables, and the inserts made from them
    std::shared_ptr<const ColunasVenda> colunas;
    // The lines, from the smallest line total to the largest, and their apportionment: computed
    // once, for the rows and the fiscal document alike.
    std::vector<Item> itens;
    std::vector<int> novos;  // the lines' new keys
    std::vector<LinhaRateio> linhas;
    std::vector<ParteRateio> partes;
    bool descontoPorItem = false;
    Currency somaDescontos;
};

// One sale the transaction writes from the open sale: the ordinary posting, or the pair of an NFC-e
// without answer (the unanswered sale, reversed at once, and its re-post under the contingency
// document).
struct VendaNoBanco {
    int numero = 0;  // 0: the key's default
    qint64 protocolo = 0;
    const std::vector<int>* novos = nullptr;
    // The unanswered sale: posted as 'E' to be reversed in the same transaction; it closes none of
    // the sale's origins, gives no points and leaves the work tables to its re-post.
    bool semRetorno = false;
    const DocumentoFiscal* documento = nullptr;
};


QStringList ColunasCabecalho(QSqlDatabase db, const TabelasVenda& t)
{
    // The fiscal columns are the emitted document's, never the work header's.
    return Comuns(db, t.vendas1, QStringLiteral("vendas1"),
                  {QStringLiteral("xml_gerado"), QStringLiteral("xml_transmitido"), QStringLiteral("xml_cancelado"),
                   QStringLiteral("numero_cfe"), QStringLiteral("chave_cfe"), QStringLiteral("protocolo_nfce"),
                   QStringLiteral("chave_nfce"), QStringLiteral("numero"), QStringLiteral("numero_protocolo"), QStringLiteral("hora"),
                   QStringLiteral("lancado"), QStringLiteral("numero_mesa"), QStringLiteral("estacao"),
                   QStringLiteral("numero_caixa"), QStringLiteral("turno"), QStringLiteral("sequencia_dia"),
                   QStringLiteral("vale_compra"), QStringLiteral("credito_compra_gerado"), QStringLiteral("troco"),
                   QStringLiteral("documento"), QStringLiteral("nome_vendedor"), QStringLiteral("comissao"),
                   QStringLiteral("valor_comissao"), QStringLiteral("comissao_prazo"),
                   QStringLiteral("valor_comissao_prazo"), QStringLiteral("origem_mesa")});
}

void Passo(const PedidoLancamento& pedido, const char* nome)
{
    if (pedido.aoPasso) pedido.aoPasso(nome);
}

QString Hora(const QDateTime& agora) { return agora.time().toString(QStringLiteral("HH:mm:ss")); }

// The same text ("HH:mm:ss") of a valid time, written straight (the locale's formatting is slow).
QString HoraTexto(const QTime& t)
{
    if (!t.isValid()) return t.toString(QStringLiteral("HH:mm:ss"));
    const int v[3] = {t.hour(), t.minute(), t.second()};
    QChar c[8];
    for (int i = 0; i < 3; ++i) {
        c[i * 3] = QChar(u'0' + v[i] / 10);
        c[i * 3 + 1] = QChar(u'0' + v[i] % 10);
        if (i < 2) c[i * 3 + 2] = QLatin1Char(':');
    }
    return QString(c, 8);
}

// A valid date's ISO text (yyyy-MM-dd), written straight.
QString DataISO(const QDate& d)
{
    int a = 0, m = 0, dia = 0;
    d.getDate(&a, &m, &dia);
    if (!d.isValid() || a < 1 || a > 9999) return d.toString(Qt::ISODate);
    const int v[3] = {a, m, dia};
    const int largura[3] = {4, 2, 2};
    QChar c[10];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) c[n++] = QLatin1Char('-');
        for (int k = largura[i] - 1, x = v[i]; k >= 0; --k, x /= 10) c[n + k] = QChar(u'0' + x % 10);
        n += largura[i];
    }
    return QString(c, n);
}

// A station's work tables, named once for each station (their names only depend on its number).
TabelasVenda Tabelas(int estacao)
{
    static std::mutex m;
    static std::map<int, TabelasVenda> feitas;
    {
        std::lock_guard<std::mutex> lock(m);
        const auto it = feitas.find(estacao);
        if (it != feitas.end()) return it->second;
    }
    TabelasVenda t(estacao);  // EVenda for a number no station has
    std::lock_guard<std::mutex> lock(m);
    feitas.emplace(estacao, t);
    return t;
}

// What the sale's table number stands for, kept with the sale so that a room's sales are told from a
// table's of the same number: 'M' table, 'A' room, 'W' web order; none for a counter sale.
Valor OrigemMesa(TipoMesa t)
{
    switch (t) {
    case TipoMesa::Mesa: return QStringLiteral("M");
    case TipoMesa::Apartamento: return QStringLiteral("A");
    case TipoMesa::PedidoWeb: return QStringLiteral("W");
    case TipoMesa::Nenhum: break;
    }
    return std::nullopt;
}

// The lines' key sequence found by the statement, once (an uncorrelated sub-select: looked up for
// every line it costs more than taking the key), where the connection's catalog names none for the
// column (SequenciasDaLeitura).
const QString kSequenciaLinhas = QStringLiteral("(SELECT pg_get_serial_sequence('vendas2', 'pk')::regclass)");

// The lines of the open sale with their new keys (`sequencia`, the lines' key sequence as a
// regclass), lightest line total first.
QString SqlItens(const TabelasVenda& t, const QString& sequencia)
{
    return QStringLiteral("SELECT pk, codigo_produto, qtd, valor_total, COALESCE(rateio_desconto, true), "
                                         "COALESCE(puxou_orcamento, false), COALESCE(puxou_condicional, false), "
                                         "grade, lote, desconto, upper(COALESCE(tipo, 'P')), "
                                         "COALESCE(numero_condicional1, 0), COALESCE(pk_condicional2, 0), "
                                         "nextval(") + sequencia + QStringLiteral("), CASE WHEN "
                                         "upper(COALESCE(t.tipo, 'P')) = 'K' THEN (SELECT string_agg(k.codigo_produto_kit::text, "
                                         "',') FROM produtos_kit k WHERE k.codigo_produto = t.codigo_produto) END, "
                                         "numero_orcamentos1, numero_os1, COALESCE(pk_os2, 0), "
                                         "COALESCE(t.puxou_orcamento, false) AND EXISTS (SELECT 1 FROM orcamentos2 o "
                                         "WHERE o.pk = t.pk_orcamentos2 AND o.baixou_estoque IS TRUE) FROM ") +
                              t.vendas2 + QStringLiteral(" t ORDER BY valor_total, pk");
}

// A list of the header (distinct, in text order, as the server's string_agg(DISTINCT …) gives it)
// with the numbers the lines add to it.
void Acrescentar(QStringList& lista, const std::set<QString>& mais)
{
    if (mais.empty()) return;
    std::set<QString> todos(lista.begin(), lista.end());
    todos.insert(mais.begin(), mais.end());
    lista = QStringList(todos.begin(), todos.end());
}

// The lines read and their apportionment; the origins the lines name join the header's lists.
void ItensRateados(const pgdireto::Bruto& ri, const PedidoLancamento& pedido, Preparo& p)
{
    Cabecalho& cab = p.cab;
    std::set<QString> orcamentos, condicionais, ordens, ordensOtica;
    p.itens.reserve(static_cast<size_t>(ri.Linhas()));
    for (int i = 0; i < ri.Linhas(); ++i) {
        const Celulas l(ri, i);
        if (l.Longo(15) > 0) orcamentos.insert(l.Txt(15));
        if (l.Longo(11) > 0) condicionais.insert(l.Txt(11));
        if (l.Longo(16) > 0 && l.Int(17) > 0) ordens.insert(l.Txt(16));
        if (l.Longo(16) > 0 && l.Int(17) == 0) ordensOtica.insert(l.Txt(16));
        Item it;
        it.pk = l.Int(0);
        it.codigo = l.Longo(1);
        it.qtd = l.Dec(2);
        it.valorTotal = l.Moeda(3);
        it.naBase = l.Bool(4);
        it.puxouOrcamento = l.Bool(5);
        it.puxouCondicional = l.Bool(6);
        it.orcamentoRetem = l.Bool(18);
        it.grade = l.E(7, 'S');
        it.lote = l.E(8, 'S');
        it.descontoItem = l.Moeda(9);
        it.kit = l.Bytes(10).trimmed() == "K";
        it.condicional = l.Int(11);
        it.pkCondicional = l.Int(12);
        if (!l.Nulo(14))
            for (const QString& c : l.Txt(14).split(QLatin1Char(','), Qt::SkipEmptyParts)) it.partesKit.push_back(c.toLongLong());
        if (it.codigo <= 0) throw EVenda(QStringLiteral("Há um item da venda sem código de produto."));
        if (it.descontoItem > Currency()) p.descontoPorItem = true;
        p.somaDescontos = p.somaDescontos + it.descontoItem;
        p.linhas.push_back({it.valorTotal, it.naBase});
        p.itens.push_back(std::move(it));
        p.novos.push_back(l.Int(13));
    }
    Acrescentar(cab.orcamentos, orcamentos);
    Acrescentar(cab.condicionais, condicionais);
    Acrescentar(cab.ordens, ordens);
    Acrescentar(cab.ordensOtica, ordensOtica);
    // The surcharge: the interest, and a restaurant's service commission when it applies.
    Currency acrescimo = cab.juros;
    if (cab.comissao > Currency() && (p.par.habilitaComissao || pedido.ramoAtividade == 3))
        acrescimo = acrescimo + Currency::fromRaw(static_cast<int64_t>(
                                    (static_cast<__int128>(cab.subTotal.raw()) * cab.comissao.raw()) /
                                    (static_cast<__int128>(Currency::kOne) * 100)));
    p.partes = Ratear(p.linhas, cab.subTotal, cab.desconto, p.descontoPorItem, acrescimo, cab.frete);
    Balancear(p.partes, p.linhas, cab.total);
}

// What the re-post of an unanswered sale takes before its contingency document, in one trip: the
// unanswered sale's protocol counter, the re-post's number and new keys for its lines.
struct NumerosRepostagem {
    qint64 protocolo = 0;
    int numero = 0;
    std::vector<int> novos;
};

NumerosRepostagem NumerosDaRepostagem(QSqlDatabase db, const QDate& dia, size_t itens)
{
    NumerosRepostagem r;
    pgdireto::Lote lote(db);
    // rare enough to take it as the day's first number is taken (a write of its own)
    lote.AdicionarPreparado(kSqlContadoresDia, {dia.toString(Qt::ISODate), QStringLiteral("{PROTOCOLO}")},
                            [&](const pgdireto::Resultado& x) {
                                r.protocolo = CodigoProtocolo(dia, Int(x.linhas.at(0).at(1)));
                            });
    lote.AdicionarPreparado(kSqlNumeroVenda, {}, [&](const pgdireto::Resultado& x) { r.numero = Int(x.linhas.at(0).at(0)); });
    if (itens > 0)
        lote.AdicionarPreparado(QStringLiteral("SELECT nextval(") + kSequenciaLinhas +
                                    QStringLiteral(") FROM generate_series(1, $1::integer)"),
                                {N(static_cast<int>(itens))}, [&](const pgdireto::Resultado& x) {
                                    for (const auto& l : x.linhas) r.novos.push_back(Int(l[0]));
                                });
    lote.Enviar();
    return r;
}

struct Saida {
    int numero = 0;
    bool devolveuCondicional = false;
    CedenteBoleto cedente;
};

// One sale being written inside the transaction: what its steps read, and what each leaves for the
// next (the sale's number, the store credit as spent, the stock moves gathered for the end).
struct VendaEmCurso {
    VendaEmCurso(QSqlDatabase banco, const PedidoLancamento& ped, const Preparo& preparo, const VendaNoBanco& venda,
                 UFuncoesProdutos::ServicoEstoque& servico, const UFuncoesProdutos::Configuracao& config)
        : db(banco), pedido(ped), p(preparo), v(venda), estoque(servico), cfg(config), fila(banco)
    {
    }
    QSqlDatabase db;
    const PedidoLancamento& pedido;
    const Preparo& p;
    const VendaNoBanco& v;
    UFuncoesProdutos::ServicoEstoque& estoque;
    const UFuncoesProdutos::Configuracao& cfg;
    int numero = 0;
    Currency valeCompra, troco, creditoGerado;
    std::vector<bool> baixa;  // per line: it takes stock
    // Every stock move of the posting, written at once at the end, in product order.
    std::vector<UFuncoesProdutos::ItemBaixa> lista;
    std::vector<UFuncoesProdutos::ItemBaixa> devolucoes;  // conditional lines returned on their own
    // What the sale takes of each lot (by its key), as the lot rows hold it and as the stock moves it.
    struct LoteTomado {
        QString produto, lote;
        Decimal tomado, movido;
    };
    std::map<int, LoteTomado> lotes;
    Saida saida;
    // The statements of the steps that need no answer before the next step's (the register's check,
    // the header, the lines, the cash receivable, the stock moves): queued, and sent in one trip
    // before any other statement of the sale, at a named step and before the work tables are
    // emptied, so the server runs every statement in the steps' order.
    mutable pgdireto::Lote fila;
    pgdireto::Resultado partesKit;  // the kit parts the lines' insert returned
    // While the trip that carries the COMMIT is sent: the posting's flag of a commit whose outcome
    // is unknown, cleared when the server's error says it did not happen.
    bool* confirmando = nullptr;
};

// The refusals the statements of the transaction's trips make on the server (funcoes::SqlRecusa),
// each raised as the exception, with the message, the step's own check gave before.
const QString kRecusaCaixa = QStringLiteral("caixa");
const QString kRecusaCredito = QStringLiteral("credito");
const QString kRecusaCashback = QStringLiteral("cashback");
const QString kRecusaLote = QStringLiteral("lote");
const QString kRecusaLimite = QStringLiteral("limite");
const QString kRecusaCliente = QStringLiteral("cliente");

void RecusarSeDoServidor(const EDatabaseError& e)
{
    UFuncoesProdutos::RecusarSeDoEstoque(e);
    const auto recusa = funcoes::RecusaDoServidor(e);
    if (!recusa) return;
    if (recusa->first == kRecusaCaixa) throw EVenda(QStringLiteral("O caixa está fechado, verifique!"));
    if (recusa->first == kRecusaCredito)
        throw EVenda(QStringLiteral("O cliente não tem crédito de compra suficiente para esta venda."));
    if (recusa->first == kRecusaCashback)
        throw EVenda(QStringLiteral("O cliente não tem saldo de cashback suficiente para esta venda."));
    if (recusa->first == kRecusaCliente)
        throw EVenda(QStringLiteral("O cliente %1 não está mais no cadastro: foi excluído em outra estação enquanto "
                                    "esta venda estava aberta. Nada foi gravado: informe o cliente novamente e "
                                    "confirme a venda.")
                         .arg(recusa->second));
    if (recusa->first == kRecusaLimite)
        throw EVenda(QStringLiteral("O Cliente Ultrapassou Seu Limite De Compra com outra venda a prazo gravada enquanto "
                                    "esta estava aberta. Nada foi gravado: confirme o pagamento novamente para decidir "
                                    "se a venda continua."));
}

// A lot that no longer holds what the sale takes of it (another station sold it since the clerk
// took it): named, so the clerk corrects the item.
void RecusarLote(const VendaEmCurso& s, const EDatabaseError& e)
{
    const auto recusa = funcoes::RecusaDoServidor(e);
    if (!recusa || recusa->first != kRecusaLote) return;
    const auto it = s.lotes.find(recusa->second.toInt());
    const QString lote = it == s.lotes.end() ? recusa->second : it->second.lote;
    const QString produto = it == s.lotes.end() ? QString() : it->second.produto;
    throw EVenda(QStringLiteral("Quantidade Superior a Disponível no Estoque do lote %1 do produto %2: outra venda o "
                                "tomou enquanto esta estava aberta. Nada foi gravado; corrija o lote do item e confirme "
                                "a venda novamente.")
                     .arg(lote, produto));
}

// What the steps queued is sent (one trip), in the order queued. A statement that failed ends the
// trip there (the server skips the rest, a queued COMMIT with it); a refusal it made is raised as
// the step's own.
void Descarregar(const VendaEmCurso& s)
{
    try {
        s.fila.Enviar();
    } catch (const EDatabaseError& e) {
        // the server answered with an error: nothing of the trip from there, its COMMIT included, ran
        if (s.confirmando && !e.IsConnectionLost()) *s.confirmando = false;
        RecusarSeDoServidor(e);
        RecusarLote(s, e);
        throw;
    }
}

// A step's statement sent now, after what the steps before it queued.
pgdireto::Resultado Q(const VendaEmCurso& s, const QString& sql, const std::vector<Valor>& parametros = {})
{
    Descarregar(s);
    return sql::Q(s.db, sql, parametros);
}
using sql::Q;

// A named step inside the transaction: what the steps before it wrote is on the server when the hook runs.
void Passo(const VendaEmCurso& s, const char* nome)
{
    if (!s.pedido.aoPasso) return;
    Descarregar(s);
    s.pedido.aoPasso(nome);
}

// A step's statement: queued on the lot when the header's steps travel together (`lote`), else sent
// now; `feito` gets its answer either way, in the steps' order.
void Instrucao(QSqlDatabase db, pgdireto::Lote* lote, const QString& sql, std::vector<Valor> parametros,
               pgdireto::Lote::Retorno feito = {})
{
    if (lote) {
        lote->AdicionarPreparado(sql, std::move(parametros), std::move(feito));
        return;
    }
    const auto r = Q(db, sql, parametros);
    if (feito) feito(r);
}

// The register must still be open: a closing on another station waits for this posting or this
// posting sees the register closed.
void ConferirCaixaAberto(const VendaEmCurso& s)
{
    static const QString sql =
        QStringLiteral("SELECT CASE WHEN count(*) = 0 THEN %1 END FROM (SELECT numero FROM caixa WHERE numero = "
                       "$1::integer AND estacao = $2::integer AND fechado = 'N' FOR SHARE) c")
            .arg(funcoes::SqlRecusa(kRecusaCaixa, QStringLiteral("count(*)")));
    s.fila.AdicionarPreparado(sql, {N(s.pedido.numeroCaixa), N(s.pedido.estacao)});
}

// Store credit: with change kept as new credit, the credit used is what the change leaves.
void ApurarCreditoCompra(VendaEmCurso& s)
{
    const Cabecalho& cab = s.p.cab;
    s.valeCompra = cab.valeCompra;
    s.troco = cab.troco;
    if (s.valeCompra > Currency() && s.troco > Currency() && s.pedido.gerarCreditoComTroco) {
        s.creditoGerado = s.troco;
        s.valeCompra = s.valeCompra - s.troco;
        s.troco = Currency();
    }
    if (!(cab.valeCompra > Currency())) s.valeCompra = Currency();
}

// Which commission the header's insert writes: 0 a table's or room's sale (as copied), 1 the
// sale's own commission setting, 2 a sale's seller's, 3 the seller's on instalments.
int VarianteComissao(const PedidoLancamento& pedido, const Preparo& p)
{
    if (pedido.tipoMesa == TipoMesa::Mesa || pedido.tipoMesa == TipoMesa::Apartamento) return 0;
    if (p.par.habilitaComissao) return 1;
    return p.cab.tipo == QLatin1String("V") ? 2 : 3;
}

QString SqlInsercaoCabecalho(const QStringList& colunas, const TabelasVenda& t, int variante)
{
    static const char* const comissoes[] = {
        "t.comissao, t.valor_comissao, t.comissao_prazo, t.valor_comissao_prazo",
        "t.comissao, CASE WHEN COALESCE(t.comissao, 0) > 0 THEN COALESCE(t.sub_total, 0) * t.comissao / 100 ELSE "
        "t.valor_comissao END, t.comissao_prazo, t.valor_comissao_prazo",
        "COALESCE(v.comissao, 0), COALESCE(t.total, 0) * COALESCE(v.comissao, 0) / 100, t.comissao_prazo, "
        "t.valor_comissao_prazo",
        "t.comissao, t.valor_comissao, COALESCE(v.comissao_prazo, 0), COALESCE(t.total, 0) * COALESCE(v.comissao_prazo, "
        "0) / 100"};
    return QStringLiteral("INSERT INTO vendas1 (numero, ") + Lista(colunas) +
           QStringLiteral(", numero_protocolo, hora, lancado, numero_mesa, estacao, numero_caixa, turno, sequencia_dia, "
                          "vale_compra, credito_compra_gerado, troco, documento, nome_vendedor, comissao, "
                          "valor_comissao, comissao_prazo, valor_comissao_prazo, origem_mesa) SELECT n.v, ") +
           Lista(colunas, QStringLiteral("t.")) +
           QStringLiteral(", $1::bigint, $2::time, $12, CASE WHEN $10 THEN '0' ELSE COALESCE(NULLIF(TRIM(t.numero_mesa), "
                          "''), '0') END, $3::integer, $4::integer, $5::integer, $6::integer, $7::numeric, $8::numeric, "
                          "$9::numeric, CASE WHEN COALESCE(t.documento, 0) = 0 THEN n.v ELSE t.documento END, "
                          "COALESCE(NULLIF(TRIM(t.nome_vendedor), ''), v.nome), ") +
           QLatin1String(comissoes[variante]) + QStringLiteral(", $13 FROM ") + t.vendas1 +
           QStringLiteral(" t CROSS JOIN (SELECT COALESCE($11::integer, nextval(pg_get_serial_sequence('vendas1', "
                          "'numero'))::integer) AS v) "
                          "n LEFT JOIN vendedores v ON v.codigo = t.codigo_vendedor RETURNING numero");
}

// The lines' insert; `cashback` with the lines' first cashback rows, `kits` with the parts of the kit lines.
QString SqlInsercaoLinhas(const QStringList& colunas, const TabelasVenda& t, bool cashback, bool kits)
{
    return QStringLiteral("WITH v AS (INSERT INTO vendas2 (pk, numero, estacao, baixou_estoque, valor_desconto_rateado, "
                          "valor_acrescimo_rateado, valor_frete_rateado, valor_total_rateado, codigo_cfop, un, ") +
           Lista(colunas) +
           QStringLiteral(") SELECT r.novo, $1::integer, $2::integer, r.baixa, r.d, r.a, r.f, r.tt, "
                          "COALESCE(NULLIF(t.codigo_cfop, 0), 1), COALESCE(NULLIF(TRIM(t.un), ''), 'UN'), ") +
           Lista(colunas, QStringLiteral("t.")) + QStringLiteral(" FROM ") + t.vendas2 +
           QStringLiteral(" t JOIN unnest($3::integer[], $4::integer[], $5::boolean[], $6::numeric[], "
                          "$7::numeric[], $8::numeric[], $9::numeric[]) AS r(pk, novo, baixa, d, a, f, tt) ON r.pk "
                          "= t.pk RETURNING pk)") +
           (cashback
                ? QStringLiteral(", c AS (INSERT INTO vendas_cashback (numero, pk_vendas2, codigo_cashback, "
                                 "valor_porc, valor_total, valor_rateio, valor_gerar_total, dias_liberar) SELECT "
                                 "DISTINCT ON (w.pk_vendas2) $1::integer, r.novo, w.codigo_cashback, w.valor_porc, "
                                 "w.valor_total, w.valor_rateio, w.valor_gerar_total, w.dias_liberar FROM ") +
                      t.cashback +
                      QStringLiteral(" w JOIN unnest($3::integer[], $4::integer[]) AS r(pk, novo) ON r.pk = "
                                     "w.pk_vendas2 ORDER BY w.pk_vendas2, w.codigo_cashback)")
                : QString()) +
           // A sale without kit lines never reads the kits' table.
           (!kits ? QStringLiteral(" SELECT NULL::integer, NULL::bigint, NULL::numeric WHERE false")
                  : QStringLiteral(", k AS (INSERT INTO vendas2_kit (vendas2_pk, codigo_produto, qtd, custo, custo_total) "
                                   "SELECT r.novo, pk.codigo_produto_kit, pk.qtd * r.qtd, pk.custo, pk.custo * (pk.qtd * "
                                   "r.qtd) FROM produtos_kit pk JOIN produtos pr ON pr.codigo = pk.codigo_produto_kit AND "
                                   "pr.ativo JOIN unnest($10::integer[], $11::bigint[], $12::numeric[]) AS r(novo, cod, "
                                   "qtd) ON pk.codigo_produto = r.cod ORDER BY r.novo, pk.pk RETURNING vendas2_pk, "
                                   "codigo_produto, qtd) SELECT vendas2_pk, codigo_produto, qtd FROM k ORDER BY "
                                   "vendas2_pk, codigo_produto"));
}

// Header, with its number, document, seller name and commission in the one insert (the
// commission of a table's or room's sale stays as copied).
void GravarCabecalho(VendaEmCurso& s, pgdireto::Lote* lote)
{
    const PedidoLancamento& pedido = s.pedido;
    const Preparo& p = s.p;
    const VendaNoBanco& v = s.v;
    Instrucao(
        s.db, lote, p.colunas->insercaoCabecalho[VarianteComissao(pedido, p)],
        {QString::number(v.protocolo), p.hora, N(pedido.estacao), N(pedido.numeroCaixa), N(pedido.turno),
         p.sequenciaDia > 0 ? Valor(N(p.sequenciaDia)) : std::nullopt, M(s.valeCompra), M(s.creditoGerado), M(s.troco),
         pedido.tipoMesa == TipoMesa::PedidoWeb ? QStringLiteral("true") : QStringLiteral("false"),
         v.numero > 0 ? Valor(N(v.numero)) : std::nullopt, v.semRetorno ? QStringLiteral("E") : QStringLiteral("S"),
         OrigemMesa(pedido.tipoMesa)},
        [&s](const pgdireto::Resultado& ins) {
            s.numero = Int(ins.linhas.at(0).at(0));
            s.saida.numero = s.numero;
        });
}

// Vehicle of the sale (workshops): the one of the code, or of the plate; a new one only when the
// user said so before the posting.
void GravarVeiculo(const VendaEmCurso& s, pgdireto::Lote* lote)
{
    const TabelasVenda& t = s.p.t;
    if (!s.p.par.incluirMecanico || s.p.cab.nomeCliente.trimmed().toUpper() == QLatin1String("CONSUMIDOR")) return;
    Instrucao(s.db, lote,
      QStringLiteral(
          "WITH u AS (UPDATE veiculos SET placa = t.placa, frota = t.frota, km = CASE WHEN TRIM(COALESCE(t.km, "
          "'')) ~ '^[0-9]+([.,][0-9]+)?$' THEN replace(TRIM(t.km), ',', '.')::numeric ELSE 0 END, modelo = "
          "t.modelo, codigo_cliente = t.codigo_cliente, nome_cliente = t.nome_cliente FROM ") +
          t.vendas1 +
          QStringLiteral(
              " t WHERE CASE WHEN COALESCE(t.codigo_veiculo, 0) < 1 THEN upper(veiculos.placa) = "
              "upper(t.placa) ELSE veiculos.codigo = t.codigo_veiculo END RETURNING veiculos.codigo) INSERT INTO "
              "veiculos (placa, frota, km, modelo, codigo_cliente, nome_cliente, data_cadastro) SELECT t.placa, "
              "t.frota, CASE WHEN TRIM(COALESCE(t.km, '')) ~ '^[0-9]+([.,][0-9]+)?$' THEN replace(TRIM(t.km), ',', "
              "'.')::numeric ELSE 0 END, t.modelo, t.codigo_cliente, t.nome_cliente, $1::date FROM ") +
          t.vendas1 + QStringLiteral(" t WHERE $2 AND NOT EXISTS (SELECT 1 FROM u)"),
      {s.p.hoje.toString(Qt::ISODate), s.pedido.cadastrarVeiculo ? QStringLiteral("true") : QStringLiteral("false")});
}

// Customer: last purchase, seller, points, store credit (relative, never below zero). Queued last,
// just before the work tables are emptied and the commit, so the customer's row is held for the
// commit alone. The counters selling to one customer (the walk-in one) do not queue on its row: a
// sale that would leave the row as it stands neither writes nor locks it; one that changes only its
// last seller, the day already its last purchase, gives way to a posting holding the row, which
// writes the same day and a seller of the same moment. Points, store credit, a cashback spent (its
// balance is kept under that lock), a credit already below zero (refused as before) or a new day
// always take the row, waiting for it.
void AtualizarCliente(const VendaEmCurso& s)
{
    const Cabecalho& cab = s.p.cab;
    const Ajustes& par = s.p.par;
    if (cab.cliente <= 0) return;
    const int pontos = (par.pontosAtivos && par.pontos > 0 && !s.v.semRetorno)
                           ? static_cast<int>((cab.total.raw() / Currency::kOne) / par.pontos)
                           : 0;
    const bool trava = cab.usarCashback && cab.outros > Currency();
    static const QString sql =
        QStringLiteral("UPDATE clientes SET ultima_compra = $2::date, codigo_vendedor = h.codigo_vendedor, "
                       "nome_vendedor = h.nome_vendedor, pontos = COALESCE(clientes.pontos, 0) + $3::integer, "
                       "credito_compra = COALESCE(clientes.credito_compra, 0) - $4::numeric FROM vendas1 h WHERE "
                       "h.numero = $5::integer AND clientes.codigo = $1::integer AND (($6::boolean OR $3::integer <> 0 OR "
                       "$4::numeric <> 0 OR clientes.pontos IS NULL OR clientes.credito_compra IS NULL OR "
                       "clientes.credito_compra < 0 OR clientes.ultima_compra IS DISTINCT FROM $2::date) OR "
                       "((clientes.codigo_vendedor IS DISTINCT FROM h.codigo_vendedor OR clientes.nome_vendedor IS "
                       "DISTINCT FROM h.nome_vendedor) AND clientes.codigo IN (SELECT codigo FROM clientes WHERE "
                       "codigo = $1::integer FOR UPDATE SKIP LOCKED))) RETURNING CASE WHEN clientes.credito_compra < 0 "
                       "THEN ") +
        funcoes::SqlRecusa(kRecusaCredito, QStringLiteral("clientes.credito_compra")) + QStringLiteral(" END");
    s.fila.AdicionarPreparado(
        sql,
        {N(cab.cliente), DataISO(cab.emissao), N(pontos), M(s.valeCompra), N(s.numero),
         trava ? QStringLiteral("true") : QStringLiteral("false")});
}

// A sale on term is owed by its customer: one deleted at another station while the sale was open
// (no sale of it stood yet, so the deletion went through) would leave instalments owed by nobody.
void ConferirCliente(const VendaEmCurso& s)
{
    const Cabecalho& cab = s.p.cab;
    if (cab.tipo != QLatin1String("P") || cab.cliente <= 0 || s.v.semRetorno) return;
    static const QString sql =
        QStringLiteral("SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM clientes c WHERE c.codigo = x.n) THEN ") +
        funcoes::SqlRecusa(kRecusaCliente, QStringLiteral("x.n")) +
        QStringLiteral(" END FROM unnest(ARRAY[$1::integer]) AS x(n)");
    s.fila.AdicionarPreparado(sql, {N(cab.cliente)});
}

// The customer's credit limit the payment found holding this sale, read again once the customer's
// row is held: a sale on instalments to the same customer posted at another station meanwhile may
// have taken it. The open receivables are read by a statement of their own after the lock, so they
// include what the station that held the row committed; this sale's own are left out, its total
// counted instead, as the payment counted it.
void ConferirLimite(const VendaEmCurso& s)
{
    const Cabecalho& cab = s.p.cab;
    if (!s.pedido.conferirLimite || cab.tipo != QLatin1String("P") || cab.cliente <= 0 || s.v.semRetorno) return;
    static const QString trava = QStringLiteral("SELECT 1 FROM clientes WHERE codigo = $1::integer FOR UPDATE");
    static const QString sql =
        QStringLiteral("SELECT CASE WHEN round(COALESCE(c.limite, 0), 2) > 0 AND round(COALESCE((SELECT sum(r.valor) "
                       "FROM receber r WHERE r.codigo_cliente = $1::integer AND r.recebido = 'N' AND "
                       "r.numero_protocolo IS DISTINCT FROM $2::bigint), 0) + $3::numeric, 2) > round(COALESCE(c.limite, "
                       "0), 2) THEN ") +
        funcoes::SqlRecusa(kRecusaLimite, QStringLiteral("c.codigo")) +
        QStringLiteral(" END FROM clientes c WHERE c.codigo = $1::integer");
    s.fila.AdicionarPreparado(trava, {N(cab.cliente)});
    s.fila.AdicionarPreparado(sql, {N(cab.cliente), QString::number(s.v.protocolo), M(cab.total)});
}

// Cashback spent: a debit on the customer's running balance, taken under the customer's lock (the
// customer's update, queued just before, holds it), never below zero.
void DebitarCashback(const VendaEmCurso& s)
{
    const Cabecalho& cab = s.p.cab;
    if (!cab.usarCashback || !(cab.outros > Currency())) return;
    if (cab.cliente <= 0) throw EVenda(QStringLiteral("Informe o cliente para usar o cashback."));
    static const QString sql =
        QStringLiteral("INSERT INTO saldo_cashback (numero, pk_vendas2, codigo_cashback, codigo_cliente, data, valor, "
                       "tipo, saldo) VALUES ($1::integer, 0, 0, $2::integer, CURRENT_TIMESTAMP, $3::numeric, 2, "
                       "COALESCE((SELECT saldo FROM saldo_cashback WHERE codigo_cliente = $2::integer ORDER BY id DESC "
                       "LIMIT 1), 0) - $3::numeric) RETURNING CASE WHEN saldo < 0 THEN ") +
        funcoes::SqlRecusa(kRecusaCashback, QStringLiteral("saldo")) + QStringLiteral(" END");
    Instrucao(s.db, &s.fila, sql, {N(s.numero), N(cab.cliente), M(cab.outros)});
}

// Bank slip: the batch row, and the slip component takes its assignor after the commit. A first
// instalment due today is the entry, paid at the sale, and falls outside the batch.
void GravarLoteDaVenda(VendaEmCurso& s)
{
    const Cabecalho& cab = s.p.cab;
    if (!s.p.boleto.ativo || s.v.semRetorno) return;
    const int fim = static_cast<int>(cab.parcelas.size()) -
                    (!cab.parcelas.empty() && cab.parcelas[0].vencimento == s.p.hoje.toString(Qt::ISODate) ? 1 : 0);
    Descarregar(s);
    s.saida.cedente = GravarLoteBoleto(s.db, s.p.t, s.numero, s.pedido.estacao, cab.cliente, fim);
}

// The lines, the first cashback row of each line and the parts of each kit line, in one statement
// (queued; sent at once when there are kit lines); the kit parts come back as stored, for their
// stock moves.
void GravarLinhas(VendaEmCurso& s)
{
    const Preparo& p = s.p;
    const std::vector<Item>& itens = p.itens;
    const std::vector<int>& novos = *s.v.novos;
    const std::vector<ParteRateio>& partes = p.partes;
    // a budget line whose finalisation took no stock (finalised before budgets took it) is the
    // sale's to take: left to the budget, its goods left with the stock untouched
    for (const Item& it : itens)
        s.baixa.push_back(s.cfg.baixarEstoque && !it.puxouCondicional &&
                          !(it.puxouOrcamento && it.orcamentoRetem && p.par.retirarEstoqueOrcamento));
    std::vector<size_t> idx(itens.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    auto parte = [&](auto campo) {
        return Vetor(idx, [&](size_t i) { return partes[i].aplicado || campo(partes[i]).raw() != 0
                                                  ? M(campo(partes[i])) : QStringLiteral("0"); });
    };
    std::vector<size_t> kits;
    for (size_t i = 0; i < itens.size(); ++i)
        if (itens[i].kit) kits.push_back(i);
    s.fila.AdicionarPreparado(
        p.colunas->insercaoLinhas[(p.cab.cashback > 0 ? 1 : 0) + (kits.empty() ? 0 : 2)],
        [&] {
            std::vector<Valor> v{N(s.numero), N(s.pedido.estacao), Vetor(itens, [](const Item& i) { return i.pk; }),
                                 Vetor(novos, [](int n) { return n; }),
                                 Vetor(s.baixa, [](bool b) { return QLatin1StringView(b ? "t" : "f"); }),
                                 parte([](const ParteRateio& x) { return x.desconto; }),
                                 parte([](const ParteRateio& x) { return x.acrescimo; }),
                                 parte([](const ParteRateio& x) { return x.frete; }),
                                 parte([](const ParteRateio& x) { return x.totalRateado; })};
            if (!kits.empty()) {
                v.push_back(Vetor(kits, [&](size_t i) { return novos[i]; }));
                v.push_back(Vetor(kits, [&](size_t i) { return itens[i].codigo; }));
                v.push_back(Vetor(kits, [&](size_t i) { return itens[i].qtd.toShortString(); }));
            }
            return v;
        }(),
        [&s](const pgdireto::Resultado& r) { s.partesKit = r; });
    // the kit parts' stock moves are listed from what the insert returns
    if (!kits.empty()) Descarregar(s);
}

// Discounts given line by line make the header's discount their sum.
void GravarDescontoDosItens(const VendaEmCurso& s)
{
    if (!s.p.descontoPorItem) return;
    Q(s, QStringLiteral("UPDATE vendas1 SET desconto = $2::numeric WHERE numero = $1::integer"),
      {N(s.numero), M(s.p.somaDescontos)});
}

// Conditional lines sold: their sold quantity grows by the items' quantities.
void VenderLinhasCondicionais(const VendaEmCurso& s)
{
    std::map<std::pair<int, int>, Decimal> vendidos;
    for (const Item& it : s.p.itens)
        if (it.puxouCondicional && it.condicional > 0 && !s.v.semRetorno)
            vendidos[{it.condicional, it.pkCondicional}] = vendidos[{it.condicional, it.pkCondicional}] + it.qtd;
    if (vendidos.empty()) return;
    std::vector<std::pair<std::pair<int, int>, Decimal>> v(vendidos.begin(), vendidos.end());
    // A line whose balance is below what the sale takes of it refuses the posting, naming it; so
    // does a conditional reversed since the sale pulled it (its goods are back in stock, and the
    // sale takes none for them). The headers are held first, in the order the desk's reversal and
    // return hold them.
    const auto sem = Q(s,
      QStringLiteral("WITH h AS (SELECT numero FROM condicional1 WHERE numero = ANY ($1::integer[]) AND "
                     "COALESCE(upper(btrim(lancado)), '') <> 'N' ORDER BY numero FOR UPDATE), u AS (UPDATE condicional2 "
                     "SET qtd_vendida = COALESCE(qtd_vendida, 0) + m.qtd FROM unnest($1::integer[], $2::integer[], "
                     "$3::numeric[]) AS m(num, pk, qtd) WHERE condicional2.numero = m.num AND condicional2.pk = m.pk "
                     "AND condicional2.numero IN (SELECT numero FROM h) AND COALESCE(condicional2.qtd, 0) - "
                     "COALESCE(condicional2.qtd_devolvida, 0) - COALESCE(condicional2.qtd_vendida, 0) >= m.qtd "
                     "RETURNING condicional2.numero, condicional2.pk) SELECT m.num, m.pk, COALESCE(c.nome_produto, "
                     "''), COALESCE(c.qtd, 0) - COALESCE(c.qtd_devolvida, 0) - COALESCE(c.qtd_vendida, 0), EXISTS "
                     "(SELECT 1 FROM h WHERE h.numero = m.num) FROM unnest($1::integer[], $2::integer[]) AS m(num, pk) "
                     "LEFT JOIN condicional2 c ON c.numero = m.num AND c.pk = m.pk WHERE NOT EXISTS (SELECT 1 FROM u "
                     "WHERE u.numero = m.num AND u.pk = m.pk) ORDER BY m.num, m.pk LIMIT 1"),
      {Vetor(v, [](const auto& x) { return N(x.first.first); }),
       Vetor(v, [](const auto& x) { return N(x.first.second); }),
       Vetor(v, [](const auto& x) { return x.second.toShortString(); })});
    if (!sem.vazio() && Txt(sem.linhas[0][4]) != QLatin1String("t"))
        throw EVenda(QStringLiteral("O condicional nº %1 foi estornado depois que esta venda o puxou: lance-o novamente "
                                    "e puxe-o de novo.")
                         .arg(Txt(sem.linhas[0][0])));
    if (!sem.vazio())
        throw EVenda(QStringLiteral("O item %1 (%2) do condicional nº %3 tem saldo de %4, menor que a quantidade "
                                    "vendida.")
                         .arg(Txt(sem.linhas[0][1]), Txt(sem.linhas[0][2]).trimmed(), Txt(sem.linhas[0][0]),
                              Dec(sem.linhas[0][3]).toShortString(QLatin1Char(','))));
}

// The stock moves of the lines, then of the kit parts the lines' insert returned. Each kit part
// moves with its kit line's decision (a kit line that takes no stock records its parts without
// moving them).
void ListarBaixasDosItens(VendaEmCurso& s, const pgdireto::Resultado& partesKit)
{
    const std::vector<Item>& itens = s.p.itens;
    const std::vector<int>& novos = *s.v.novos;
    const QString motivo = QStringLiteral("LANÇAMENTO DE VENDA - Nº ") + N(s.numero);
    std::map<int, size_t> porNovo;
    for (size_t i = 0; i < itens.size(); ++i) {
        UFuncoesProdutos::ItemBaixa b;
        b.codigo = QString::number(itens[i].codigo);
        b.quantidade = itens[i].qtd;
        b.retirar = s.baixa[i];
        b.tipo = s.p.cab.tipo;
        b.motivo = motivo;
        s.lista.push_back(std::move(b));
        porNovo[novos[i]] = i;
    }
    for (const auto& l : partesKit.linhas) {
        const auto it = porNovo.find(Int(l[0]));
        if (it == porNovo.end()) continue;
        const Item& kit = itens[it->second];
        UFuncoesProdutos::ItemBaixa b;
        b.codigo = Txt(l[1]);
        b.codigoKit = QString::number(kit.codigo);
        b.quantidade = Dec(l[2]);
        b.retirar = s.baixa[it->second];
        b.tipo = s.p.cab.tipo;
        b.motivo = motivo + QStringLiteral(", BAIXA PRODUTO KIT CÓDIGO: ") + QString::number(kit.codigo);
        s.lista.push_back(std::move(b));
    }
}

// Grid and lot rows of a product belong to its first line with grid (lot): each cell moves once.
// The work rows go to that line, and come back for its stock moves.
void CopiarGradesELotes(VendaEmCurso& s)
{
    const std::vector<Item>& itens = s.p.itens;
    const std::vector<int>& novos = *s.v.novos;
    std::map<qint64, size_t> linhaGrade, linhaLote;
    for (size_t i = 0; i < itens.size(); ++i) {
        if (itens[i].grade) linhaGrade.emplace(itens[i].codigo, i);
        if (itens[i].lote) linhaLote.emplace(itens[i].codigo, i);
    }
    auto mapa = [&](const std::map<qint64, size_t>& m) {
        std::vector<std::pair<qint64, int>> v;
        for (const auto& [cod, i] : m) v.emplace_back(cod, novos[i]);
        return v;
    };
    auto copiar = [&](const std::map<qint64, size_t>& linhasProduto, const QString& insercao, const QString& tabela,
                      const QString& retorno) {
        const auto m = mapa(linhasProduto);
        return Q(s,
                 insercao + tabela +
                     QStringLiteral(" g JOIN unnest($2::bigint[], $3::integer[]) AS m(cod, novo) ON m.cod = "
                                    "g.codigo_produto ORDER BY g.pk RETURNING codigo_produto, ") +
                     retorno,
                 {N(s.numero), Vetor(m, [](const auto& x) { return QString::number(x.first); }),
                  Vetor(m, [](const auto& x) { return N(x.second); })});
    };
    if (!linhaGrade.empty()) {
        const auto g = copiar(linhaGrade,
                              QStringLiteral("INSERT INTO vendas_grade (numero, codigo_produto, codigo_cor, "
                                             "codigo_tamanho, qtd, vendas2_pk) SELECT $1::integer, g.codigo_produto, "
                                             "g.codigo_cor, g.codigo_tamanho, g.qtd, m.novo FROM "),
                              s.p.t.grade,
                              QStringLiteral("COALESCE(codigo_tamanho, 0), COALESCE(codigo_cor, 0), COALESCE(qtd, 0)"));
        for (const auto& l : g.linhas) {
            const auto it = linhaGrade.find(l[0] ? l[0]->toLongLong() : 0);
            if (it != linhaGrade.end()) s.lista[it->second].grade.push_back({Int(l[1]), Int(l[2]), Dec(l[3])});
        }
    }
    if (!linhaLote.empty()) {
        const auto g = copiar(linhaLote,
                              // the lot's expiry goes with it, as the lot registry holds it
                              QStringLiteral("INSERT INTO vendas_lote (numero, codigo_produto, lote_pk, lote, validade, "
                                             "qtd, vendas2_pk) SELECT $1::integer, g.codigo_produto, g.lote_pk, g.lote, "
                                             "(SELECT pl.validade FROM produto_lote pl WHERE pl.pk = g.lote_pk), g.qtd, "
                                             "m.novo FROM "),
                              s.p.t.lote, QStringLiteral("COALESCE(lote_pk, 0), COALESCE(qtd, 0), lote"));
        for (const auto& l : g.linhas) {
            const auto it = linhaLote.find(l[0] ? l[0]->toLongLong() : 0);
            if (it == linhaLote.end()) continue;
            // Lot stock moves by whole units, as the lot table has always been moved.
            const UFuncoesProdutos::LoteBaixa b{Int(l[1]), Dec(l[2]).roundTo(0)};
            s.lista[it->second].lotes.push_back(b);
            VendaEmCurso::LoteTomado& t = s.lotes[b.pk];
            t.produto = Txt(l[0]);
            t.lote = Txt(l[3]);
            t.tomado = t.tomado + Dec(l[2]);
            t.movido = t.movido + b.quantidade;
        }
    }
}

// Each service order the lines came from is marked sold by a guarded update, as the budgets are:
// one another sale already took refuses the posting, naming that sale, and so does one the screen
// pulled whose advance, which the sale deducts, changed since. An optical order has no sale number
// of its own: its row is held and a posted sale's line naming it refuses.
void FecharOrdensServico(const VendaEmCurso& s)
{
    const Cabecalho& cab = s.p.cab;
    for (const QString& o : cab.ordens) {
        const auto v = s.pedido.versoesOrdens.find(o.toInt());
        // its header first, which a reopened order's line writes hold: the next snapshot has their lines
        if (v != s.pedido.versoesOrdens.end())
            Q(s, QStringLiteral("SELECT 1 FROM os1 WHERE numero = $1::integer FOR UPDATE"), {o});
        const auto u = Q(s,
                         QStringLiteral("UPDATE os1 SET venda = 'S', numero_venda = $1::integer WHERE numero = $2::integer "
                                        "AND COALESCE(venda, 'N') <> 'S' AND ($3::text IS NULL OR ") +
                             SqlVersaoOrdem(QStringLiteral("os1")) + QStringLiteral(" = $3::text) RETURNING numero"),
                         {N(s.numero), o, v == s.pedido.versoesOrdens.end() ? Valor() : Valor(v->second)});
        if (!u.vazio()) continue;
        const auto quem = Q(s,
                            QStringLiteral("SELECT COALESCE(numero_venda, 0), COALESCE(venda, 'N') FROM os1 WHERE numero = "
                                           "$1::integer"),
                            {o});
        if (quem.vazio()) throw EVenda(QStringLiteral("A ordem de serviço nº %1 não foi encontrada.").arg(o));
        if (Txt(quem.linhas[0][1]) != QLatin1String("S"))
            throw EVenda(QStringLiteral("A ordem de serviço nº %1 foi alterada em outra estação depois que esta venda a "
                                        "puxou: puxe-a de novo.")
                             .arg(o));
        throw EVenda(QStringLiteral("A ordem de serviço nº %1 já foi vendida na venda nº %2.").arg(o, Txt(quem.linhas[0][0])));
    }
    for (const QString& o : cab.ordensOtica) {
        const auto quem = Q(s,
                            QStringLiteral("WITH t AS (SELECT codigo, xmin::text AS v FROM os WHERE codigo = $1::integer FOR "
                                           "UPDATE) SELECT (SELECT count(*) FROM t), (SELECT min(v1.numero) FROM vendas2 v2 "
                                           "JOIN vendas1 v1 ON v1.numero = v2.numero WHERE v1.lancado = 'S' AND v1.numero <> "
                                           "$2::integer AND v2.numero_os1 = $1::integer AND COALESCE(v2.pk_os2, 0) = 0), "
                                           "(SELECT v FROM t)"),
                            {o, N(s.numero)});
        if (Int(quem.linhas.at(0).at(0)) == 0) continue;  // no optical order of that number: nothing to mark
        if (quem.linhas[0][1])
            throw EVenda(QStringLiteral("A ordem de serviço nº %1 já foi vendida na venda nº %2.").arg(o, Txt(quem.linhas[0][1])));
        // its slots edited at another station since the screen loaded them: sold as loaded, the edit
        // would never be charged
        if (const auto v = s.pedido.versoesOtica.find(o.toInt());
            v != s.pedido.versoesOtica.end() && Txt(quem.linhas[0][2]) != v->second)
            throw EVenda(QStringLiteral("A ordem de serviço nº %1 foi alterada em outra estação depois que esta venda a "
                                        "puxou: puxe-a de novo.")
                             .arg(o));
        Q(s, QStringLiteral("UPDATE os SET baixar_os = '1', baixar_vendas = 'S' WHERE codigo = $1::integer"), {o});
    }
}

// Services, and the service orders the lines came from marked as sold.
void GravarServicos(const VendaEmCurso& s)
{
    const Preparo& p = s.p;
    const Cabecalho& cab = p.cab;
    if (cab.servicos > 0 && !p.colunas->servicos.isEmpty())
        Q(s,
          QStringLiteral("INSERT INTO vendas6 (numero, ") + Lista(p.colunas->servicos) +
              QStringLiteral(") SELECT $1::integer, ") + Lista(p.colunas->servicos) + QStringLiteral(" FROM ") + p.t.vendas6 +
              QStringLiteral(" ORDER BY pk"),
          {N(s.numero)});
    if (!s.v.semRetorno) FecharOrdensServico(s);
}

QString HistoricoBoleto(const Cabecalho& cab) { return cab.boleto ? QStringLiteral(" \"BOLETO\"") : QString(); }

// A cash sale: its one receivable, received at once, and its card, cheque and payment-form rows
// (queued).
void GravarRecebimentoAVista(const VendaEmCurso& s)
{
    const Preparo& p = s.p;
    const TabelasVenda& t = p.t;
    const Cabecalho& cab = p.cab;
    s.fila.AdicionarPreparado(
      QStringLiteral("WITH r AS (INSERT INTO receber (estacao, codigo_cliente, nome_cliente, emissao, vencimento, "
                     "documento, documento_vendas, abc, valor, recebido, data_recebimento, valor_recebido, historico, "
                     "numero_protocolo, possui_nota) SELECT estacao, codigo_cliente, nome_cliente, emissao, "
                     "emissao, numero, documento, '1/1', total, 'S', emissao, total, $2, numero_protocolo, "
                     "possui_nota FROM vendas1 WHERE numero = $1::integer RETURNING lancamento) UPDATE vendas1 SET "
                     "descricao = NULL, receber = r.lancamento FROM r WHERE vendas1.numero = $1::integer"),
      {N(s.numero), QStringLiteral("VENDA A VISTA") + HistoricoBoleto(cab)});
    QStringList sqls;
    if (cab.cartoes > 0 && !p.colunas->cartoes.isEmpty())
        sqls << QStringLiteral("INSERT INTO vendas4 (numero, ") + Lista(p.colunas->cartoes) +
                    QStringLiteral(") SELECT $1::integer, ") + Lista(p.colunas->cartoes) + QStringLiteral(" FROM ") +
                    t.vendas4 + QStringLiteral(" ORDER BY pk");
    if (cab.cheques > 0 && !p.colunas->cheques.isEmpty())
        sqls << QStringLiteral("INSERT INTO vendas5 (numero, ") + Lista(p.colunas->cheques) +
                    QStringLiteral(") SELECT $1::integer, ") + Lista(p.colunas->cheques) + QStringLiteral(" FROM ") +
                    t.vendas5 + QStringLiteral(" ORDER BY pk");
    if (cab.formas > 0 && !p.colunas->formas.isEmpty())
        sqls << QStringLiteral("INSERT INTO vendas_formas_pagamentos (numero, ") + Lista(p.colunas->formas) +
                    QStringLiteral(") SELECT $1::integer, ") + Lista(p.colunas->formas) + QStringLiteral(" FROM ") +
                    t.formasPagamento + QStringLiteral(" ORDER BY pk");
    for (const QString& insercao : sqls) s.fila.AdicionarPreparado(insercao, {N(s.numero)});
}

// The entry paid at a sale on instalments: a receipt in the register for the instalment's
// receivable, and the sale's payment moved to it.
void GravarEntradaNoCaixa(const VendaEmCurso& s, const Cabecalho::Parcela& parcela, const QString& abc,
                          const QString& lancReceber)
{
    const PedidoLancamento& pedido = s.pedido;
    const Preparo& p = s.p;
    const TabelasVenda& t = p.t;
    const Cabecalho& cab = p.cab;
    const auto mov = Q(
        s,
        QStringLiteral(
            "INSERT INTO caimov1 (estacao, numero, data, hora, operacao, codigo_cliente, nome_cliente, "
            "total, juros, desconto, dinheiro, cheque_bom, cheque_pre, cartao, ticket, outros, tipo_cartao, "
            "bandeira, tipo_cartao_credito, descricao_cartao, troco, credito_compra, credito_compra_gerado, "
            "codigo_vendedor, nome_vendedor, descricao_outros, usar_cashback, numero_venda, estornado, "
            "turno) SELECT $2::integer, $3::integer, $4::date, $5::time, 'R', h.codigo_cliente, "
            "h.nome_cliente, $6::numeric, 0, 0, t.dinheiro, t.cheque_bom, t.cheque_pre, t.cartao, "
            "t.ticket, t.outros, t.tipo_cartao, t.bandeira, t.tipo_cartao_credito, t.descricao_cartao, "
            "h.troco, h.vale_compra, h.credito_compra_gerado, h.codigo_vendedor, h.nome_vendedor, CASE "
            "WHEN h.usar_cashback THEN 'CashBack' ELSE h.descricao_outros END, h.usar_cashback, h.numero, "
            "'N', $7::integer FROM vendas1 h, ") +
            t.vendas1 + QStringLiteral(" t WHERE h.numero = $1::integer RETURNING lancamento"),
        {N(s.numero), N(pedido.estacao), N(pedido.numeroCaixa), p.hoje.toString(Qt::ISODate), p.hora,
         parcela.valor, N(pedido.turno)});
    const QString lancMov = Txt(mov.linhas.at(0).at(0));
    // The receipt's line, the payment now belonging to the receipt, and its card instalments and
    // payment forms.
    QString extra;
    if (cab.cartoes > 0 && !p.colunas->cartoesCaixa.isEmpty())
        extra += QStringLiteral(", c4 AS (INSERT INTO caimov4 (lancamento, ") + Lista(p.colunas->cartoesCaixa) +
                 QStringLiteral(") SELECT $1::integer, ") + Lista(p.colunas->cartoesCaixa) + QStringLiteral(" FROM ") +
                 t.vendas4 + QStringLiteral(" ORDER BY pk)");
    // The entry's pre-dated cheques belong to the receipt, as its card instalments do: the cash
    // closing and the cash flow read them from there.
    if (cab.cheques > 0 && !p.colunas->chequesCaixa.isEmpty())
        extra += QStringLiteral(", c5 AS (INSERT INTO caimov5 (lancamento, ") + Lista(p.colunas->chequesCaixa) +
                 QStringLiteral(") SELECT $1::integer, ") + Lista(p.colunas->chequesCaixa) + QStringLiteral(" FROM ") +
                 t.vendas5 + QStringLiteral(" ORDER BY pk)");
    if (cab.formas > 0 && !p.colunas->formasCaixa.isEmpty())
        extra += QStringLiteral(", fp AS (INSERT INTO caimov_formas_pagamentos (lancamento, ") +
                 Lista(p.colunas->formasCaixa) + QStringLiteral(") SELECT $1::integer, ") +
                 Lista(p.colunas->formasCaixa) + QStringLiteral(" FROM ") + t.formasPagamento +
                 QStringLiteral(" ORDER BY pk)");
    Q(s,
      QStringLiteral("WITH c2 AS (INSERT INTO caimov2 (lancamento, estacao, numero, data, operacao, documento, "
                     "abc, valor, lanc_receber, flag, tmp_valor) VALUES ($1::integer, $2::integer, $3::integer, "
                     "$4::date, 'R', $5::integer, $6, $7::numeric, $8::integer, 1, 0))") +
          extra +
          QStringLiteral(" UPDATE vendas1 SET dinheiro = 0, cheque_bom = 0, cheque_pre = 0, cartao = 0, "
                         "ticket = 0, outros = 0, vale_compra = 0, credito_compra_gerado = 0, troco = 0, "
                         "tipo_cartao = NULL, bandeira = NULL, tipo_cartao_credito = NULL, descricao_cartao = "
                         "NULL, descricao_outros = NULL, usar_cashback = false WHERE numero = $5::integer"),
      {lancMov, N(pedido.estacao), N(pedido.numeroCaixa), p.hoje.toString(Qt::ISODate), N(s.numero), abc,
       parcela.valor, lancReceber});
}

// A sale on instalments: a receivable and an instalment row each; the first one due today is the
// entry, received in the register at the sale.
void GravarParcelas(const VendaEmCurso& s)
{
    const Preparo& p = s.p;
    const Cabecalho& cab = p.cab;
    const int n = static_cast<int>(cab.parcelas.size());
    bool entradaFeita = false;
    size_t proximoNossoNumero = 0;
    for (int i = 0; i < n; ++i) {
        const auto& parcela = cab.parcelas[static_cast<size_t>(i)];
        const QString abc = N(i + 1) + QLatin1Char('/') + N(n);
        const bool noDia = parcela.vencimento == p.hoje.toString(Qt::ISODate);
        // Only the first instalment due today is the entry paid at the sale.
        const bool entrada = !entradaFeita && noDia;
        // An instalment paid by slip, not due today, gets the next of the numbers taken.
        Valor nossoNumero;
        if (p.boleto.ativo && !noDia && proximoNossoNumero < p.boleto.nossosNumeros.size())
            nossoNumero = QString::number(p.boleto.nossosNumeros[proximoNossoNumero++]);
        const auto rec = Q(
            s,
            QStringLiteral("WITH r AS (INSERT INTO receber (estacao, codigo_cliente, nome_cliente, emissao, "
                           "vencimento, documento, documento_vendas, abc, valor, recebido, data_recebimento, "
                           "valor_recebido, historico, numero_protocolo, possui_nota, boleto_referencia, "
                           "nosso_numero, gerar_boleto) SELECT estacao, codigo_cliente, nome_cliente, emissao, "
                           "$2::date, numero, documento, $3, $4::numeric, CASE WHEN $5 THEN 'S' ELSE 'N' END, CASE "
                           "WHEN $5 THEN emissao END, CASE WHEN $5 THEN $4::numeric END, $6, numero_protocolo, "
                           "possui_nota, CASE WHEN $8::bigint IS NOT NULL THEN $9::integer END, $8::bigint, CASE "
                           "WHEN $8::bigint IS NOT NULL THEN 'S' ELSE 'N' END FROM vendas1 WHERE numero = $1::integer "
                           "RETURNING lancamento) INSERT INTO vendas3 (numero, vencimento, valor, numero_parcela, "
                           "receber) SELECT $1::integer, w.vencimento, w.valor, w.numero_parcela, r.lancamento "
                           "FROM ") +
                p.t.vendas3 + QStringLiteral(" w, r WHERE w.pk = $7::integer RETURNING receber"),
            {N(s.numero), parcela.vencimento, abc, parcela.valor, entrada ? QStringLiteral("true") : QStringLiteral("false"),
             QStringLiteral("VENDA A PRAZO") + HistoricoBoleto(cab), parcela.pk, nossoNumero, N(s.saida.cedente.lote)});
        if (!entrada) continue;
        entradaFeita = true;
        GravarEntradaNoCaixa(s, parcela, abc, Txt(rec.linhas.at(0).at(0)));
    }
    Q(s, QStringLiteral("UPDATE vendas1 SET troco = 0 WHERE numero = $1::integer AND troco < 0"), {N(s.numero)});
}

// Receivables and payment rows, by the sale's kind.
void GravarRecebimentos(const VendaEmCurso& s)
{
    if (s.p.cab.tipo == QLatin1String("V"))
        GravarRecebimentoAVista(s);
    else if (s.p.cab.tipo == QLatin1String("P"))
        GravarParcelas(s);
}

// The stock of the budgets closed, which their finalisation took. While budgets take the stock,
// each line that took it is sold by the sale's lines pulled from it, which move none. A quantity
// changed in the sale would leave the stock wrong by the difference (its own stock never taken, or
// the budget's taken for goods that stayed), and refuses the posting, naming the line. A line taken
// out of the sale is not sold: its stock comes back, and the line no longer holds it (the budget's
// reversal, after this sale's, gives back only what it still holds). A kit line taken out refuses
// instead: its parts' stock is the budget's as a whole, not the line's. A budget finalised while
// budgets took the stock, sold after that setting was turned off (`devolver`), gives all it holds
// back, kit parts included: the sale's lines took their own.
void ConferirEstoqueDosOrcamentos(VendaEmCurso& s, bool devolver)
{
    const Cabecalho& cab = s.p.cab;
    if (cab.orcamentos.isEmpty()) return;
    const QString numeros = QLatin1Char('{') + cab.orcamentos.join(QLatin1Char(',')) + QLatin1Char('}');
    const auto r = Q(
        s,
        QStringLiteral("WITH w AS (SELECT numero_orcamentos1 AS numero, pk_orcamentos2 AS pk, SUM(COALESCE(qtd, 0)) AS q "
                       "FROM ") +
            s.p.t.vendas2 +
            QStringLiteral(" WHERE COALESCE(puxou_orcamento, false) AND COALESCE(pk_orcamentos2, 0) > 0 GROUP BY 1, 2) "
                           "SELECT o.numero, o.pk, o.codigo_produto, COALESCE(o.nome_produto, ''), COALESCE(o.qtd, 0), "
                           "upper(btrim(COALESCE(o.tipo, 'P'))) = 'K', w.q FROM orcamentos2 o LEFT JOIN w ON w.numero = "
                           "o.numero AND w.pk = o.pk WHERE o.numero = ANY ($1::integer[]) AND o.codigo_produto IS NOT "
                           "NULL AND o.baixou_estoque IS TRUE AND ($2::boolean OR w.q IS NULL OR w.q <> COALESCE(o.qtd, "
                           "0)) ORDER BY o.numero, o.pk FOR UPDATE OF o"),
        {numeros, devolver ? QStringLiteral("t") : QStringLiteral("f")});
    QStringList devolvidas;
    std::vector<UFuncoesProdutos::ItemBaixa> voltas;
    const auto voltar = [&](const QString& codigo, const Decimal& qtd, const QString& motivo) {
        UFuncoesProdutos::ItemBaixa b;
        b.codigo = codigo;
        b.quantidade = -qtd;
        b.tipo = QStringLiteral("O");
        b.motivo = motivo;
        voltas.push_back(std::move(b));
    };
    for (const auto& l : r.linhas) {
        const QString item = QStringLiteral("O item %1 (%2) do orçamento nº %3").arg(Txt(l[2]), Txt(l[3]).trimmed(), Txt(l[0]));
        if (!devolver && l[6])
            throw EVenda(item + QStringLiteral(" está na venda com a quantidade %1, mas o orçamento já retirou %2 do "
                                               "estoque: deixe a quantidade do orçamento e inclua a diferença num item "
                                               "novo, ou exclua o item e inclua o produto de novo.")
                                    .arg(Dec(l[6]).toShortString(QLatin1Char(',')), Dec(l[4]).toShortString(QLatin1Char(','))));
        if (!devolver && Txt(l[5]) == QLatin1String("t"))
            throw EVenda(item + QStringLiteral(" foi excluído da venda, mas o orçamento já retirou o estoque do kit e "
                                               "das suas partes: cancele a venda e puxe o orçamento de novo."));
        devolvidas << Txt(l[1]);
        voltar(Txt(l[2]), Dec(l[4]),
               (devolver ? QStringLiteral("ESTOQUE DO ORÇAMENTO Nº %1 NA VENDA Nº %2")
                         : QStringLiteral("ITEM DO ORÇAMENTO Nº %1 FORA DA VENDA Nº %2"))
                   .arg(Txt(l[0]), N(s.numero)));
    }
    if (!devolvidas.isEmpty())
        Q(s, QStringLiteral("UPDATE orcamentos2 SET baixou_estoque = false WHERE pk = ANY ($1::integer[])"),
          {QLatin1Char('{') + devolvidas.join(QLatin1Char(',')) + QLatin1Char('}')});
    if (devolver) {
        // the kit parts' rows carry the budget's number
        const auto k = Q(s,
                         QStringLiteral("WITH k AS (SELECT pk, orcamentos2_pk, codigo_produto, COALESCE(qtd, 0) AS qtd "
                                        "FROM orcamentos2_kit WHERE orcamentos2_pk = ANY ($1::integer[]) AND "
                                        "codigo_produto IS NOT NULL AND baixou_estoque IS TRUE ORDER BY pk FOR UPDATE), u "
                                        "AS (UPDATE orcamentos2_kit SET baixou_estoque = false FROM k WHERE "
                                        "orcamentos2_kit.pk = k.pk) SELECT orcamentos2_pk, codigo_produto, qtd FROM k "
                                        "ORDER BY pk"),
                         {numeros});
        for (const auto& l : k.linhas)
            voltar(Txt(l[1]), Dec(l[2]),
                   QStringLiteral("ESTOQUE DO ORÇAMENTO Nº %1 NA VENDA Nº %2 *KIT PRODUTO*").arg(Txt(l[0]), N(s.numero)));
    }
    for (auto& b : voltas) s.lista.push_back(std::move(b));
}

// Each budget the lines came from is closed by a guarded update; one another sale already closed
// refuses the posting, naming that sale, and so does one the screen pulled that changed since (its
// stock may be back, its lines others). While budgets take the stock the lines whose budget line
// holds it move none: an open budget (a reversed sale's, closed again by its copy) whose product
// lines no longer all hold it refuses, its finalisation reversed since the sale it came from.
void FecharOrcamentos(VendaEmCurso& s)
{
    const bool retem = s.cfg.baixarEstoque && s.p.par.retirarEstoqueOrcamento;
    for (const QString& b : s.p.cab.orcamentos) {
        const auto v = s.pedido.versoesOrcamentos.find(b.toInt());
        const auto u = Q(s,
                         QStringLiteral("UPDATE orcamentos1 SET venda = 'S', numero_venda = $1::integer WHERE numero = "
                                        "$2::integer AND COALESCE(venda, 'N') <> 'S' AND ($3::text IS NULL OR xmin::text "
                                        "= $3::text) RETURNING numero, COALESCE(lancado, 'N') <> 'S' AND $4::boolean AND "
                                        "EXISTS (SELECT 1 FROM orcamentos2 o WHERE o.numero = $2::integer AND "
                                        "o.codigo_produto IS NOT NULL AND o.baixou_estoque IS NOT TRUE)"),
                         {N(s.numero), b, v == s.pedido.versoesOrcamentos.end() ? Valor() : Valor(v->second),
                          retem ? QStringLiteral("t") : QStringLiteral("f")});
        if (!u.vazio() && Txt(u.linhas[0][1]) == QLatin1String("t"))
            throw EVenda(QStringLiteral("O orçamento nº %1 não está finalizado e não retém o estoque dos seus produtos: "
                                        "finalize-o e puxe-o de novo.")
                             .arg(b));
        if (!u.vazio()) continue;
        const auto quem = Q(s,
                            QStringLiteral("SELECT numero_venda, COALESCE(venda, 'N') FROM orcamentos1 WHERE numero = "
                                           "$1::integer"),
                            {b});
        if (quem.vazio()) throw EVenda(QStringLiteral("O orçamento nº %1 não foi encontrado.").arg(b));
        if (Txt(quem.linhas[0][1]) != QLatin1String("S"))
            throw EVenda(QStringLiteral("O orçamento nº %1 foi alterado em outra estação depois que esta venda o puxou: "
                                        "puxe-o de novo.")
                             .arg(b));
        throw EVenda(QStringLiteral("O orçamento nº %1 já foi vendido na venda nº %2.").arg(b, Txt(quem.linhas[0][0])));
    }
    if (retem || (s.cfg.baixarEstoque && !s.p.par.retirarEstoqueOrcamento)) ConferirEstoqueDosOrcamentos(s, !retem);
}

// Each conditional sale the lines came from, closed the same way.
void FecharCondicionais(const VendaEmCurso& s)
{
    for (const QString& c : s.p.cab.condicionais) {
        const auto u = Q(s,
                         QStringLiteral("UPDATE condicional1 SET venda = 'S', numero_venda = $1::integer WHERE tipo = 0 "
                                        "AND numero = $2::integer AND COALESCE(venda, 'N') <> 'S' RETURNING numero"),
                         {N(s.numero), c});
        if (!u.vazio()) continue;
        const auto quem = Q(s,
                            QStringLiteral("SELECT numero_venda FROM condicional1 WHERE tipo = 0 AND numero = $1::integer "
                                           "AND venda = 'S'"),
                            {c});
        if (!quem.vazio())
            throw EVenda(QStringLiteral("O condicional nº %1 já foi vendido na venda nº %2.").arg(c, Txt(quem.linhas[0][0])));
    }
}

// What the closed conditional sales still hold goes back to stock on its own. A line the item
// dialog added and has not filled yet holds no goods: returned, its empty code failed the posting.
void DevolverCondicionais(VendaEmCurso& s)
{
    const Cabecalho& cab = s.p.cab;
    if (cab.condicionais.isEmpty()) return;
    const auto dev = Q(
        s,
        QStringLiteral("WITH o AS (SELECT c2.pk, c2.codigo_produto, c2.qtd - COALESCE(c2.qtd_vendida, 0) - "
                       "COALESCE(c2.qtd_devolvida, 0) AS agora FROM condicional2 c2 JOIN condicional1 c1 ON "
                       "c1.numero = c2.numero WHERE c1.tipo = 0 AND c2.numero = ANY ($1::integer[]) AND "
                       "c2.codigo_produto IS NOT NULL AND COALESCE(c2.qtd_vendida, 0) + COALESCE(c2.qtd_devolvida, 0) "
                       "<> c2.qtd FOR UPDATE OF c2), u "
                       "AS (UPDATE condicional2 SET qtd_devolvida = condicional2.qtd - COALESCE(condicional2.qtd_vendida, "
                       "0), devolvido = 'S', data_devolucao = $2::date, qtd_devolvida_venda = o.agora, "
                       "numero_venda_devolucao = $3::integer FROM o WHERE condicional2.pk = o.pk) SELECT "
                       "codigo_produto, agora FROM o ORDER BY pk"),
        {QLatin1Char('{') + cab.condicionais.join(QLatin1Char(',')) + QLatin1Char('}'), s.p.hoje.toString(Qt::ISODate),
         N(s.numero)});
    for (const auto& l : dev.linhas) {
        UFuncoesProdutos::ItemBaixa b;
        b.codigo = Txt(l[0]);
        b.quantidade = -Dec(l[1]);
        b.tipo = cab.tipo;
        b.motivo = QStringLiteral("DEVOLUÇÃO DE CONDICONAL AUTOMÁTICA NA VENDA");
        (s.cfg.baixarEstoque ? s.lista : s.devolucoes).push_back(std::move(b));
        s.saida.devolveuCondicional = true;
    }
}

// Each lot the sale takes must still have held what the lot rows take of it: the clerk took them
// while it did, and another station may have sold them since (a serial number sold twice). Read
// under the lock the stock move took, with what this sale moved of it added back; refused on the
// server, naming the lot. The unanswered sale of an NFC-e is reversed at once and not checked: its
// re-post is.
void ConferirLotes(const VendaEmCurso& s)
{
    if (s.lotes.empty() || s.v.semRetorno) return;
    static const QString sql =
        QStringLiteral("SELECT CASE WHEN COALESCE(o.qtd, 0) + x.movido < x.tomado THEN ") +
        funcoes::SqlRecusa(kRecusaLote, QStringLiteral("o.pk")) +
        QStringLiteral(" END FROM produto_lote o JOIN unnest($1::integer[], $2::numeric[], $3::numeric[]) AS x(pk, "
                       "movido, tomado) ON o.pk = x.pk ORDER BY o.pk");
    std::vector<int> pks;
    std::vector<Decimal> movidos, tomados;
    for (const auto& [pk, t] : s.lotes) {
        pks.push_back(pk);
        movidos.push_back(t.movido);
        tomados.push_back(t.tomado);
    }
    const auto dec = [](const Decimal& d) { return d.toShortString(); };
    s.fila.AdicionarPreparado(sql, {Vetor(pks, [](int pk) { return QString::number(pk); }), Vetor(movidos, dec),
                                    Vetor(tomados, dec)});
}

// Every stock move of the posting at once, in product order (queued). The conditional returns move
// the stock whatever the setting says: when it is off they are the only product moves.
void MoverEstoque(VendaEmCurso& s)
{
    const Cabecalho& cab = s.p.cab;
    if (!s.lista.empty())
        UFuncoesProdutos::BaixaEstoqueListaRecusandoNoServidor(s.estoque, s.cfg, s.numero, cab.emissao,
                                                                std::move(s.lista), s.fila);
    ConferirLotes(s);
    if (!s.devolucoes.empty()) {
        UFuncoesProdutos::Configuracao sempre = s.cfg;
        sempre.baixarEstoque = true;
        UFuncoesProdutos::BaixaEstoqueListaRecusandoNoServidor(s.estoque, sempre, s.numero, cab.emissao,
                                                                std::move(s.devolucoes), s.fila);
    }
}

// The refusal of a table's or room's release that changed nothing: closed (free now), or closed
// and opened again, moved or changed since this sale loaded it.
[[noreturn]] void RecusarOrigemMesa(const VendaEmCurso& s, const QString& tabela, const QString& m, const QString& livre,
                                    const QString& mudou, const QString& transferida = {}, const QString& sqlDestino = {},
                                    const std::vector<std::optional<QString>>& destino = {})
{
    const auto st = Q(s, QStringLiteral("SELECT COALESCE(status, 0) FROM %1 WHERE numero = $1::integer").arg(tabela), {m});
    const bool aberta = !st.vazio() && Int(st.linhas[0][0]) != 0;
    // freed by a transfer, not by a sale: what this sale loaded is at the other number, still unpaid
    if (!aberta && !sqlDestino.isEmpty()) {
        const auto d = Q(s, sqlDestino, destino);
        if (!d.vazio()) throw EVenda(transferida.arg(m, Txt(d.linhas[0][0])));
    }
    throw EVenda((aberta ? mudou : livre).arg(m));
}

}  // namespace

QString SqlAdiantamentoOrdem(const QString& tabela)
{
    return QStringLiteral("concat(COALESCE(%1.dinheiro, 0), '|', COALESCE(%1.cartao, 0))").arg(tabela);
}

QString SqlLinhasConsumo()
{
    // blank lines (no product yet) are left out: the order window removes them at any time, and one
    // filled since joins the text
    return QStringLiteral("md5(COALESCE(string_agg(concat_ws(':', pk, COALESCE(qtd, 0), COALESCE(valor_total, 0), "
                          "COALESCE(excluido, false)), ',' ORDER BY pk) FILTER (WHERE codigo_produto IS NOT NULL), "
                          "''))");
}

QString SqlVersaoOrdem(const QString& tabela)
{
    // the lines the pull takes: blank ones (no code yet) come and go with the reopened order's screen,
    // and one filled since joins the text
    return QStringLiteral("concat(%2, '|', (SELECT md5(string_agg(concat_ws(':', l.pk, l.codigo_produto, l.qtd, "
                          "l.valor_total_vista, l.valor_total_prazo), ',' ORDER BY l.pk)) FROM os2 l WHERE l.numero = "
                          "%1.numero AND l.codigo_produto IS NOT NULL), '|', (SELECT md5(string_agg(concat_ws(':', l.pk, "
                          "l.codigo_servico, l.qtd, l.valor_total), ',' ORDER BY l.pk)) FROM os3 l WHERE l.numero = "
                          "%1.numero AND COALESCE(l.codigo_servico, 0) > 0))")
        .arg(tabela, SqlAdiantamentoOrdem(tabela));
}

QString SqlEstadiaApartamento(const QString& tabela)
{
    return QStringLiteral("concat(%1.data_entrada, ' ', to_char(%1.hora_entrada, 'HH24:MI:SS'), '|', %1.codigo_cliente, "
                          "'|', %1.codigo_servico, '|', %1.total_servico, '|', %1.credito_cliente)")
        .arg(tabela);
}

namespace {

// A table's, room's or web order's release: only the request's kind, by a guarded update; none
// changed refuses the posting. The rows the sale loaded must still be the table's or room's, and a
// room's stay the one loaded: a sale of another station settled them, or they were moved, since.
void LiberarOrigemMesa(const VendaEmCurso& s)
{
    const PedidoLancamento& pedido = s.pedido;
    const Cabecalho& cab = s.p.cab;
    if (cab.numeroMesa <= 0) return;
    const QString m = N(cab.numeroMesa);
    switch (pedido.tipoMesa) {
    case TipoMesa::Nenhum: return;
    case TipoMesa::Mesa: {
        // The rows the sale loaded are settled: its items go, its advances now belong to the sale.
        // Items or advances added after the loading stay, the table occupied for them with its
        // totals taken from them; with none, the table is freed. Later advances beyond what the later
        // items owe paid for what this sale charges in full: refused, the table to be loaded again.
        const QString todas = N(std::numeric_limits<int>::max());
        // the header first, as every write of its lines takes it: the release's snapshot then holds them all
        if (pedido.linhasMesa) Q(s, QStringLiteral("SELECT 1 FROM mesa1 WHERE numero = $1::integer FOR UPDATE"), {m});
        const auto r = Q(
            s,
            QStringLiteral(
                "WITH f AS (SELECT COALESCE((SELECT SUM(COALESCE(valor_total, 0)) FROM mesa2 WHERE numero_mesa = "
                "$1::integer AND pk > $3::integer AND NOT COALESCE(excluido, false)), 0) AS s, COALESCE((SELECT "
                "SUM(COALESCE(valor, 0)) FROM mesa3 WHERE numero_mesa = $1::integer AND pk > $4::integer), 0) AS a, "
                "EXISTS (SELECT 1 FROM mesa2 WHERE numero_mesa = $1::integer AND pk > $3::integer AND NOT "
                "COALESCE(excluido, false)) OR EXISTS (SELECT 1 FROM mesa3 WHERE numero_mesa = $1::integer AND pk > "
                "$4::integer) AS resta), m AS (UPDATE mesa1 SET data = CASE WHEN f.resta THEN mesa1.data ELSE "
                "CURRENT_DATE END, hora = CASE WHEN f.resta THEN mesa1.hora ELSE CURRENT_TIME END, codigo_vendedor = "
                "CASE WHEN f.resta THEN mesa1.codigo_vendedor END, nome_vendedor = CASE WHEN f.resta THEN "
                "mesa1.nome_vendedor END, total_pessoas = CASE WHEN f.resta THEN mesa1.total_pessoas ELSE 0 END, "
                "total_dividido = CASE WHEN f.resta THEN mesa1.total_dividido ELSE 0 END, obs_mesa = CASE WHEN "
                "f.resta THEN mesa1.obs_mesa END, status = CASE WHEN f.resta THEN 1 ELSE 0 END, sub_total = f.s, "
                "total = CASE WHEN f.resta THEN f.s + CASE WHEN COALESCE(mesa1.comissao, 0) > 0 THEN ROUND(f.s * "
                "mesa1.comissao / 100, 4) ELSE 0 END - f.a ELSE 0 END FROM f WHERE numero = $1::integer AND "
                "COALESCE(status, 0) <> 0 AND (NOT f.resta OR f.s + CASE WHEN COALESCE(mesa1.comissao, 0) > 0 THEN "
                "ROUND(f.s * mesa1.comissao / 100, 4) ELSE 0 END >= f.a) AND ($3::integer IN (0, 2147483647) OR "
                "EXISTS (SELECT 1 FROM mesa2 WHERE "
                "numero_mesa = $1::integer AND pk <= $3::integer)) AND ($5::text IS NULL OR (SELECT ") +
                SqlLinhasConsumo() +
                QStringLiteral(" FROM mesa2 WHERE numero_mesa = $1::integer AND pk <= $3::integer) = $5::text) "
                "RETURNING numero), c AS (UPDATE caimov1 SET numero_venda = $2::integer FROM "
                "mesa3 m3 WHERE m3.lanc_caimov1 = caimov1.lancamento AND m3.numero_mesa = $1::integer AND m3.pk <= "
                "$4::integer AND EXISTS (SELECT 1 FROM m)), d3 AS (DELETE FROM mesa3 WHERE numero_mesa = $1::integer "
                "AND pk <= $4::integer AND EXISTS (SELECT 1 FROM m)), d2 AS (DELETE FROM mesa2 WHERE numero_mesa = "
                "$1::integer AND (pk <= $3::integer OR NOT (SELECT resta FROM f)) AND EXISTS (SELECT 1 FROM m)) "
                "SELECT numero FROM m"),
            {m, N(s.numero), pedido.ultimoItemMesa < 0 ? todas : N(pedido.ultimoItemMesa),
             pedido.ultimoAdiantamentoMesa < 0 ? todas : N(pedido.ultimoAdiantamentoMesa), pedido.linhasMesa});
        if (r.vazio())
            RecusarOrigemMesa(s, QStringLiteral("mesa1"), m,
                              QStringLiteral("A mesa nº %1 não está aberta: já foi fechada em outra venda."),
                              QStringLiteral("A mesa nº %1 foi fechada, transferida ou alterada em outra estação depois "
                                             "que esta venda a carregou: carregue-a de novo."),
                              QStringLiteral("A mesa nº %1 foi transferida para a mesa nº %2 depois que esta venda a "
                                             "carregou: a venda não foi lançada e a conta continua em aberto. Carregue a "
                                             "mesa nº %2."),
                              pedido.linhasMesa ? QStringLiteral("SELECT numero_mesa FROM mesa2 WHERE numero_mesa <> "
                                                                 "$1::integer AND pk <= $2::integer GROUP BY numero_mesa "
                                                                 "HAVING ") +
                                                      SqlLinhasConsumo() +
                                                      QStringLiteral(" = $3::text ORDER BY numero_mesa LIMIT 1")
                                                : QString(),
                              {m, pedido.ultimoItemMesa < 0 ? todas : N(pedido.ultimoItemMesa), pedido.linhasMesa});
        return;
    }
    case TipoMesa::Apartamento: {
        // The lines the sale loaded (keys up to pedido.ultimoItemMesa; -1: all of them) are settled.
        // Consumption written after the loading stays with the room, kept occupied with its guest
        // and totals from those lines; its stay's lodging was just paid and is not billed again.
        // With nothing later the room is freed as before. The stay's advances, deducted by the sale,
        // are marked with it: the register reverses them no more on their own.
        const QString todas = N(std::numeric_limits<int>::max());
        if (pedido.linhasMesa)
            Q(s, QStringLiteral("SELECT 1 FROM apartamentos1 WHERE numero = $1::integer FOR UPDATE"), {m});
        const auto r = Q(
            s,
            QStringLiteral(
                "WITH f AS (SELECT COALESCE(SUM(COALESCE(valor_total, 0)), 0) AS s, COUNT(*) > 0 AS resta FROM "
                "apartamentos2 WHERE numero_apartamento = $1::integer AND pk > $3::integer AND NOT COALESCE(excluido, "
                "false)), a AS (UPDATE apartamentos1 SET data_entrada = CASE WHEN f.resta THEN "
                "apartamentos1.data_entrada ELSE CURRENT_DATE END, hora_entrada = CASE WHEN f.resta THEN "
                "apartamentos1.hora_entrada ELSE CURRENT_TIME END, codigo_vendedor = CASE WHEN f.resta THEN "
                "apartamentos1.codigo_vendedor END, nome_vendedor = CASE WHEN f.resta THEN apartamentos1.nome_vendedor "
                "END, codigo_cliente = CASE WHEN f.resta THEN apartamentos1.codigo_cliente END, nome_cliente = CASE "
                "WHEN f.resta THEN apartamentos1.nome_cliente END, credito_cliente = 0, codigo_servico = CASE WHEN "
                "f.resta THEN NULL ELSE apartamentos1.codigo_servico END, nome_servico = CASE WHEN f.resta THEN NULL "
                "ELSE apartamentos1.nome_servico END, valor_servico = CASE WHEN f.resta THEN 0 ELSE "
                "apartamentos1.valor_servico END, total_servico = CASE WHEN f.resta THEN 0 ELSE "
                "apartamentos1.total_servico END, subtotal = f.s, status = CASE WHEN f.resta THEN apartamentos1.status "
                "ELSE 0 END, total = f.s FROM f WHERE numero = $1::integer AND COALESCE(status, 0) <> 0 AND "
                "($3::integer IN (0, 2147483647) OR EXISTS (SELECT 1 FROM apartamentos2 WHERE numero_apartamento = "
                "$1::integer AND pk <= $3::integer)) AND ($5::text IS NULL OR ") +
                SqlEstadiaApartamento(QStringLiteral("apartamentos1")) +
                QStringLiteral(" = $5::text) AND ($7::text IS NULL OR (SELECT ") + SqlLinhasConsumo() +
                QStringLiteral(" FROM apartamentos2 WHERE numero_apartamento = $1::integer AND pk <= $3::integer) = "
                "$7::text) RETURNING numero), d2 AS (DELETE FROM apartamentos2 WHERE "
                "numero_apartamento = $1::integer AND (pk <= $3::integer OR NOT (SELECT resta FROM f)) AND EXISTS "
                "(SELECT 1 FROM a)), r AS (DELETE FROM reservas WHERE numero_apartamento = $1::integer AND codigo_cliente = $2::integer AND data_entrada BETWEEN "
                "$4::date - 10 AND $4::date AND EXISTS (SELECT 1 FROM a) RETURNING lancamento_adiantamento, credito_cliente), "
                // a reservation ended with its advance still the guest's credit: its supply keeps it, for its reversal
                "k AS (UPDATE caimov1 SET credito_reserva = x.v FROM (SELECT lancamento_adiantamento AS l, "
                "MAX(credito_cliente) AS v FROM r WHERE COALESCE(credito_cliente, 0) > 0 GROUP BY 1) x WHERE "
                "caimov1.lancamento = x.l AND caimov1.numero_apartamento IS NULL AND COALESCE(caimov1.estornado, 'N') = "
                "'N'), c AS (UPDATE caimov1 SET numero_venda = "
                "$6::integer WHERE numero_apartamento = $1::integer AND operacao IN ('A', 'U') AND numero_venda IS NULL AND "
                "COALESCE(estornado, 'N') = 'N' AND EXISTS (SELECT 1 FROM a)) SELECT numero FROM a"),
            // the business day, as every date of the posting (a reopened cash day included)
            {m, N(cab.cliente), pedido.ultimoItemMesa < 0 ? todas : N(pedido.ultimoItemMesa),
             RelogioNegocio::Hoje().toString(Qt::ISODate), pedido.estadiaApartamento, N(s.numero), pedido.linhasMesa});
        if (r.vazio())
            RecusarOrigemMesa(s, QStringLiteral("apartamentos1"), m,
                              QStringLiteral("O apartamento nº %1 não está ocupado: já foi fechado em outra venda."),
                              QStringLiteral("O apartamento nº %1 foi fechado ou alterado em outra estação depois que "
                                             "esta venda o carregou: carregue-o de novo."),
                              QStringLiteral("A hospedagem do apartamento nº %1 foi transferida para o apartamento nº %2 "
                                             "depois que esta venda a carregou: a venda não foi lançada e a conta continua "
                                             "em aberto. Carregue o apartamento nº %2."),
                              pedido.estadiaApartamento
                                  ? QStringLiteral("SELECT numero FROM apartamentos1 WHERE numero <> $1::integer AND "
                                                   "COALESCE(status, 0) <> 0 AND ") +
                                        SqlEstadiaApartamento(QStringLiteral("apartamentos1")) +
                                        QStringLiteral(" = $2::text ORDER BY numero LIMIT 1")
                                  : QString(),
                              {m, pedido.estadiaApartamento});
        return;
    }
    case TipoMesa::PedidoWeb: {
        // An order cancelled at the import window (on this station or another) after this sale
        // loaded it is not sold: the shop told the buyer it will not be delivered.
        const auto r = Q(s,
                         QStringLiteral("UPDATE vendas1web SET id_status = 2, numero_venda = $2::integer WHERE numero = "
                                        "$1::integer AND numero_venda IS NULL AND COALESCE(id_status, 1) NOT IN (2, 3) "
                                        "RETURNING numero"),
                         {m, N(s.numero)});
        if (!r.vazio()) return;
        const auto quem = Q(s, QStringLiteral("SELECT numero_venda, COALESCE(id_status, 1) FROM vendas1web WHERE numero = "
                                              "$1::integer"),
                            {m});
        if (quem.vazio()) throw EVenda(QStringLiteral("O pedido on-line nº %1 não foi encontrado.").arg(m));
        if (Int(quem.linhas[0][1]) == 3 && Txt(quem.linhas[0][0]).isEmpty())
            throw EVenda(QStringLiteral("O pedido on-line nº %1 foi cancelado depois que esta venda o carregou: a venda "
                                        "não foi lançada.")
                             .arg(m));
        throw EVenda(QStringLiteral("O pedido on-line nº %1 já foi concluído na venda nº %2.").arg(m, Txt(quem.linhas[0][0])));
    }
    }
}

// The open sale ends with the posting: a crash after the commit never offers it again. Only the
// work tables that hold rows are emptied, queued with the posting's last statements.
void EsvaziarTabelasTrabalho(const VendaEmCurso& s)
{
    const TabelasVenda& t = s.p.t;
    const Cabecalho& cab = s.p.cab;
    QStringList cheias{t.vendas1};
    const std::pair<const QString*, bool> outras[] = {
        {&t.vendas2, !s.p.itens.empty()},   {&t.vendas3, !cab.parcelas.empty()}, {&t.vendas4, cab.cartoes > 0},
        {&t.vendas5, cab.cheques > 0},      {&t.vendas6, cab.servicos > 0},      {&t.grade, cab.grades > 0},
        {&t.lote, cab.lotes > 0},           {&t.boleto, cab.boletos > 0},        {&t.cashback, cab.cashback > 0},
        {&t.formasPagamento, cab.formas > 0}};
    for (const auto& [nome, cheia] : outras)
        if (cheia) cheias << *nome;
    for (const QString& sql : SqlLimparTabelasTMP(t, cheias)) s.fila.Adicionar(sql);
}

// One sale of the open sale written inside the posting's transaction, step by step; the named
// steps are where the tests fail or pause the posting. The unanswered sale of a pair, reversed in
// the same transaction, stops at its stock moves: it closes none of the origins and leaves the work
// tables to its re-post. With `confirmando`, the sale's last trip carries the transaction's COMMIT
// (every refusal of that trip made on the server), unless a step hook is set: the hook's "commit"
// step then runs between the trip and a COMMIT of its own, as the tests need it. `confirmando` is
// set while that trip's outcome is unknown (cleared when the server's error says nothing committed).
Saida LancarNoBanco(QSqlDatabase db, const PedidoLancamento& pedido, const Preparo& p, const VendaNoBanco& v,
                    UFuncoesProdutos::ServicoEstoque& estoque, const UFuncoesProdutos::Configuracao& cfg,
                    pgdireto::Lote* inicio = nullptr, bool* confirmando = nullptr)
{
    VendaEmCurso s(db, pedido, p, v, estoque, cfg);
    ApurarCreditoCompra(s);
    // The statements that need no answer before the next step go together (s.fila), from the
    // transaction's opening (its BEGIN and the queue's locks, when this sale is its first) and the
    // register's check on; a step's statement sent at once, and each named step, sends them first.
    // The sale's number was taken before the transaction (and a fiscal sale's before its document,
    // whose columns and journal row go with the header), so the statements that write under it
    // travel with the header's insert; a sale without one learns it from that insert first.
    if (inicio) s.fila = std::move(*inicio);
    const bool numerada = v.numero > 0;
    if (numerada) s.numero = s.saida.numero = v.numero;
    ConferirCaixaAberto(s);
    GravarCabecalho(s, &s.fila);
    if (v.documento) {
        if (numerada)
            GravarDocumentoFiscal(s.fila, s.numero, *v.documento, pedido.fiscal);
        else {
            Descarregar(s);
            GravarDocumentoFiscal(db, s.numero, *v.documento, pedido.fiscal);
        }
    }
    GravarVeiculo(s, &s.fila);
    if (!numerada) Descarregar(s);
    // the transaction's opening and the header leave now: the server writes them while the lines,
    // the receivables and the stock moves are made, all in the same trip
    s.fila.Adiantar();
    GravarLoteDaVenda(s);

    Passo(s, "itens");
    if (!p.itens.empty()) {
        GravarLinhas(s);
        GravarDescontoDosItens(s);
        VenderLinhasCondicionais(s);
        ListarBaixasDosItens(s, s.partesKit);
        CopiarGradesELotes(s);
    }
    GravarServicos(s);

    Passo(s, "recebimentos");
    GravarRecebimentos(s);

    Passo(s, "origens");
    if (v.semRetorno) {
        MoverEstoque(s);
        AtualizarCliente(s);
        DebitarCashback(s);
        Descarregar(s);
        return s.saida;
    }
    FecharOrcamentos(s);
    FecharCondicionais(s);
    DevolverCondicionais(s);
    LiberarOrigemMesa(s);
    MoverEstoque(s);
    ConferirCliente(s);
    ConferirLimite(s);
    AtualizarCliente(s);
    DebitarCashback(s);
    EsvaziarTabelasTrabalho(s);
    if (confirmando && !pedido.aoPasso && funcoes::ConfirmarNoLote(db, s.fila)) {
        *confirmando = true;
        s.confirmando = confirmando;
    }
    Descarregar(s);
    s.confirmando = nullptr;
    Passo(s, "commit");
    return s.saida;
}

// The products whose stock the lines move, kit parts included.
std::vector<int> ChavesFilaLancamento(const std::vector<Item>& itens)
{
    std::vector<int> r;
    for (const Item& it : itens) {
        r.push_back(UFuncoesProdutos::ChaveFilaProduto(it.codigo));
        for (qint64 c : it.partesKit) r.push_back(UFuncoesProdutos::ChaveFilaProduto(c));
    }
    return r;
}

// The cashier's message for a posting the other stations kept out, naming the row they held when
// the server said which.
QString MensagemConcorrencia(const EDatabaseError& e, const Cabecalho& cab)
{
    const QString tabela = e.TabelaDisputada();
    if (tabela.isEmpty()) return kMensagemConcorrenciaVenda;
    QString linha;
    if (tabela == QLatin1String("clientes") && cab.cliente > 0)
        linha = QStringLiteral("o cadastro do cliente %1").arg(cab.cliente);
    else if (tabela == QLatin1String("produtos") || tabela == QLatin1String("produto_grade") ||
             tabela == QLatin1String("produto_lote"))
        linha = QStringLiteral("o estoque de um dos produtos da venda (%1)").arg(tabela);
    else
        linha = QStringLiteral("uma linha da tabela %1").arg(tabela);
    return QStringLiteral("Outra estação estava gravando %1 e esta venda não pôde ser gravada agora. Nada foi "
                          "gravado: a venda continua na tela e pode ser confirmada novamente.")
        .arg(linha);
}


}  // namespace

namespace {
std::atomic<const FiscalEmitter*> g_emissorFiscalLancamento{nullptr};
}  // namespace

void GravarDocumentoFiscal(pgdireto::Lote& lote, int numeroVenda, const DocumentoFiscal& d, const FiscalEmitter* fiscal)
{
    using namespace sql;
    const bool autorizado = d.situacao == DocumentoFiscal::Situacao::Autorizado;
    const bool contingencia = d.situacao == DocumentoFiscal::Situacao::Contingencia;
    if (d.sat) {
        lote.AdicionarPreparado(
            QStringLiteral("UPDATE vendas1 SET np = 'S', xml_gerado = $2, xml_transmitido = $3, numero_cfe = $4::integer, "
                           "chave_cfe = $5 WHERE numero = $1::integer"),
            {N(numeroVenda), d.xmlGerado, d.xmlTransmitido, N(d.numero), d.chave});
    } else {
        lote.AdicionarPreparado(
            QStringLiteral("UPDATE vendas1 SET np = 'N', xml_gerado = $2, numero_cfe = $3::integer, xml_transmitido = $4, "
                           "protocolo_nfce = $5, chave_nfce = $6 WHERE numero = $1::integer"),
            {N(numeroVenda), d.xmlGerado, N(d.numero),
             autorizado || contingencia ? Valor(d.xmlTransmitido) : std::nullopt,
             autorizado ? Valor(d.protocolo) : std::nullopt, autorizado || contingencia ? Valor(d.chave) : std::nullopt});
    }
    if (fiscal) fiscal->DocumentoNaVenda(lote, d, numeroVenda);
}

void GravarDocumentoFiscal(QSqlDatabase db, int numeroVenda, const DocumentoFiscal& d, const FiscalEmitter* fiscal)
{
    pgdireto::Lote lote(db);
    GravarDocumentoFiscal(lote, numeroVenda, d, fiscal);
    lote.Enviar();
}

void DefinirEmissorFiscal(const FiscalEmitter* emissor) { g_emissorFiscalLancamento = emissor; }

const FiscalEmitter* EmissorFiscal() { return g_emissorFiscalLancamento.load(); }

int VendaDoProtocolo(QSqlDatabase db, qint64 protocolo)
{
    const auto r = Q(db, QStringLiteral("SELECT numero FROM vendas1 WHERE numero_protocolo = $1::bigint AND lancado <> "
                                        "'N' ORDER BY numero LIMIT 1"),
                     {QString::number(protocolo)});
    return r.vazio() ? 0 : Int(r.linhas[0][0]);
}

qint64 CodigoProtocolo(const QDate& dia, qint64 contador)
{
    // The counter takes four digits at least and as many as it needs past 9,999: the number's
    // length tells where the counter ends, so no day's code can equal another day's.
    int ano = 0, mes = 0, dd = 0;
    dia.getDate(&ano, &mes, &dd);
    if (dia.isValid() && ano > 0 && ano <= 9999 && contador >= 0 && contador < 1000000000) {
        // the digits written straight, with the check digit over them
        char digitos[24];
        int n = 0;
        const auto escrever = [&](qint64 v, int largura) {
            char t[20];
            int k = 0;
            do {
                t[k++] = static_cast<char>('0' + v % 10);
                v /= 10;
            } while (v > 0);
            while (k < largura) t[k++] = '0';
            while (k > 0) digitos[n++] = t[--k];
        };
        escrever(ano, 4);
        escrever(mes, 2);
        escrever(dd, 2);
        escrever(contador, 4);
        int soma = 0;
        qint64 codigo = 0;
        for (int i = 0; i < n; ++i) {
            soma += (digitos[n - 1 - i] - '0') * (i % 2 == 0 ? 3 : 1);
            codigo = codigo * 10 + (digitos[i] - '0');
        }
        return codigo * 10 + (10 - soma % 10) % 10;
    }
    QString data;
    if (dia.isValid() && ano > 0 && ano <= 9999) {
        char texto[16];
        std::snprintf(texto, sizeof texto, "%04d%02d%02d", dia.year(), dia.month(), dia.day());
        data = QString::fromLatin1(texto, 8);
    } else {
        data = dia.toString(QStringLiteral("yyyyMMdd"));
    }
    const QString digitos = data + QString::number(contador).rightJustified(4, QLatin1Char('0'));
    int soma = 0;
    for (qsizetype i = 0; i < digitos.size(); ++i)
        soma += (digitos[digitos.size() - 1 - i].unicode() - u'0') * (i % 2 == 0 ? 3 : 1);
    return (digitos + QChar(u'0' + (10 - soma % 10) % 10)).toLongLong();
}

namespace {

// What one posting reads, emits and carries from step to step, up to the cashier's result.
struct Lancamento {
    Lancamento(QSqlDatabase banco, const PedidoLancamento& ped) : db(banco), pedido(ped), p(Tabelas(1))
    {
        const RelogioNegocio::Momento agora = RelogioNegocio::AgoraLocal();
        p.hoje = agora.data;
        p.hora = HoraTexto(agora.hora);
    }
    QSqlDatabase db;
    const PedidoLancamento& pedido;
    ResultadoLancamento res;
    bool noCommit = false;  // the transaction reached its commit: a fall there leaves the outcome unknown
    Preparo p;
    // The documents emitted before the transaction: the sale's, and in the contingency way the
    // re-post's. Each one left without its sale is settled at once (cancelled or left to be voided).
    std::vector<DocumentoFiscal> emitidos;
    QString liquidacao;  // the emitter's settling of the station's earlier documents
    bool gravados = false;
    pgdireto::ResultadoBruto cabecalho, itens;  // the open sale as read
    bool comNFCe = false, comSAT = false;
    UFuncoesProdutos::Configuracao cfg;
    // The sale the transaction writes and, for an NFC-e without answer, the unanswered one before it.
    VendaNoBanco venda, semRetorno;
    std::vector<int> novosRepostagem;
    PedidoDocumentoFiscal pd;
    Saida saida;
    int numeroVenda = 0;  // taken with the day's numbers
    bool nfceAtiva = false, satAtivo = false;  // on this computer, as the posting began
    // The day's counters as the read's trip took them (no rows: the server's guard kept them).
    pgdireto::Resultado contadores;
};

// The documents of a sale that was not posted are undone; when the commit's outcome could not be
// read back the sale may be posted, so they are left to the resend, which finds them in the sale.
void DesfazerDocumentos(Lancamento& l, QString& mensagem, bool desfechoIncerto)
{
    if (l.gravados || !l.pedido.fiscal) return;
    if (desfechoIncerto) {
        if (!l.emitidos.empty())
            mensagem += l.emitidos.front().sat
                            ? QStringLiteral("\rO cupom SAT emitido será conferido na próxima venda SAT desta estação.")
                            : QStringLiteral("\rA NFC-e emitida será conferida pelo reenvio automático.");
        l.emitidos.clear();
        return;
    }
    for (const DocumentoFiscal& d : l.emitidos) {
        const QString m = l.pedido.fiscal->DocumentoSemVenda(l.db, d);
        if (!m.isEmpty()) mensagem += QStringLiteral("\r") + m;
    }
    l.emitidos.clear();
}

// 1. What the posting reads of the open sale and of the station, in one trip: the header (with
//    whether the sale is one an offline NFC-e holds), the station's settings, the lines with their
//    new keys. The lines' keys are taken whether or not the sale is then refused.

// The day's counters and the sale's number travel with the read, each statement guarded so that
// it takes nothing for an open sale the checks that follow the read would refuse (steps 2 and 3:
// one header, its amounts, its fiscal kind on this computer, an offline NFC-e's sale, a slip sale
// without its slip): the guard refuses whatever they refuse, and where it refuses a sale they let
// through (a setting or a value only the program reads as it does), the numbers are taken in a trip
// of their own, as before. Parameters `nfce` and `sat` are where the guard finds whether this
// computer emits the NFC-e and the SAT coupon.
QString GuardaNumeros(const TabelasVenda& t, int nfce, int sat)
{
    const QString np = QStringLiteral("upper(btrim(COALESCE(h.np, 'P')))");
    return QStringLiteral("(SELECT count(*) FROM ") + t.vendas1 +
           QStringLiteral(") = 1 AND NOT EXISTS (SELECT 1 FROM ") + t.vendas1 +
           QStringLiteral(" h WHERE COALESCE(h.sub_total, 0) < 0 OR COALESCE(h.desconto, 0) < 0 OR "
                          "COALESCE(h.desconto, 0) > COALESCE(h.sub_total, 0) OR COALESCE(h.total, 0) < 0 OR "
                          "COALESCE(h.juros, 0) < 0 OR COALESCE(h.frete, 0) < 0 OR COALESCE(h.comissao, 0) < 0 OR (") +
           np + QStringLiteral(" = 'N' AND (NOT $%1::boolean OR (h.numero > 0 AND EXISTS (SELECT 1 FROM vendas_nfce_off o "
                               "WHERE o.numero_venda_sem_retorno = h.numero)))) OR (")
                    .arg(nfce) +
           np + QStringLiteral(" = 'S' AND NOT $%1::boolean) OR (upper(btrim(COALESCE(h.boleto, ''))) = 'S' AND NOT "
                               "EXISTS (SELECT 1 FROM ")
                    .arg(sat) +
           t.boleto + QStringLiteral(")))");
}

// The sales', the lines' and the day series' sequences, found once per connection (SequenciasDaLeitura).
struct SequenciasLeitura {
    QString vendas, linhas, protocolo, sequenciaDia;
};

// The counters the read's trip takes (the pick-up sequence with the protocol where the station's
// setting, as the settings' read finds it, prints the pick-up password), then the sale's number as
// a row of its own ('NUMERO'): one statement, its guard evaluated once. A series whose day has no
// base yet returns no row: its first number is taken in a trip of its own (step 4). Nothing is
// written, so the statement's transaction has no commit to wait for, but a sequence's value logged
// ahead may give it one (`sem_espera`).
QString SqlNumerosNaLeitura(QSqlDatabase db, const TabelasVenda& t, const SequenciasLeitura& s)
{
    return QStringLiteral("WITH g AS MATERIALIZED (SELECT ") + GuardaNumeros(t, 3, 4) +
           QStringLiteral(" AS aceita, set_config('synchronous_commit', 'off', true) AS sem_espera) ") +
           // the guard among the series' row filters, which run before the row's sequence is taken
           SqlContadoresDoDia(s.protocolo, s.sequenciaDia, QStringLiteral("$2::date"),
                              QStringLiteral("CASE WHEN NOT (SELECT aceita FROM g) THEN NULL WHEN (SELECT upper(btrim(") +
                                  sql::SqlAjusteSenhaRetirada(db) +
                                  QStringLiteral(")) IN ('T', 'TRUE', 'S', '1') WHERE $1::integer IS NOT NULL) THEN "
                                                 "'{PROTOCOLO,SEQUENCIA_DIA}'::text[] ELSE '{PROTOCOLO}'::text[] END")) +
           QStringLiteral(" UNION ALL SELECT 'NUMERO', nextval(") + s.vendas + QStringLiteral(") FROM g WHERE g.aceita");
}

// The read's statements, made once for each connection and station: they depend on the station's
// tables and on what the connection's catalog holds (the settings' columns, the key sequences). The
// header's takes the station's settings in its row: one statement fewer for the server to run at
// every posting.
struct LeituraConexao {
    QString cabecalho, itens, numeros;
};

// The sequences written into the read's statements as constants: named by their tables' columns,
// the server searches its catalog for them at every posting. A column without its sequence keeps
// the search in the statement.
SequenciasLeitura SequenciasDaLeitura(QSqlDatabase db)
{
    const auto r = pgdireto::Executa(
        db, QStringLiteral("SELECT quote_literal(pg_get_serial_sequence('vendas1', 'numero')), "
                           "quote_literal(pg_get_serial_sequence('vendas2', 'pk')), "
                           "quote_literal(pg_get_serial_sequence('contadores_series', 'protocolo')), "
                           "quote_literal(pg_get_serial_sequence('contadores_series', 'sequencia_dia'))"));
    const auto constante = [&](size_t c, const QString& busca) {
        return !r.vazio() && r.linhas[0].size() > c && r.linhas[0][c] ? *r.linhas[0][c] + QStringLiteral("::regclass")
                                                                       : busca;
    };
    return {constante(0, QStringLiteral("pg_get_serial_sequence('vendas1', 'numero')")), constante(1, kSequenciaLinhas),
            constante(2, SqlSequenciaDaSerie(QStringLiteral("'PROTOCOLO'"))),
            constante(3, SqlSequenciaDaSerie(QStringLiteral("'SEQUENCIA_DIA'")))};
}

const LeituraConexao& SqlLeituraConexao(QSqlDatabase db, const TabelasVenda& t, int estacao)
{
    static std::mutex m;
    static std::map<QString, LeituraConexao> feitas;  // never removed, so references stay
    const QString chave = sql::Chave(db, QStringLiteral("leitura/") + t.vendas1);
    {
        std::lock_guard<std::mutex> lock(m);
        const auto it = feitas.find(chave);
        if (it != feitas.end()) return it->second;
    }
    const SequenciasLeitura sequencias = SequenciasDaLeitura(db);
    LeituraConexao feita{SqlCabecalho(t, sql::SqlColunasAjustes(db, estacao)), SqlItens(t, sequencias.linhas),
                         SqlNumerosNaLeitura(db, t, sequencias)};
    std::lock_guard<std::mutex> lock(m);
    return feitas.emplace(chave, std::move(feita)).first->second;
}

void LerVendaAberta(Lancamento& l)
{
    if (funcoes::ProfundidadeTransacao(l.db) > 0)
        throw EVenda(QStringLiteral("A venda não pode ser lançada dentro de outra transação."));
    l.nfceAtiva = l.pedido.fiscal && l.pedido.fiscal->NFCeAtiva();
    l.satAtivo = l.pedido.fiscal && l.pedido.fiscal->SATAtivo();
    l.p.t = Tabelas(l.pedido.estacao);
    const LeituraConexao& daConexao = SqlLeituraConexao(l.db, l.p.t, l.pedido.estacao);
    pgdireto::Lote leitura(l.db);
    // the answers come in a fraction of a millisecond and the posting works on them at once: waited
    // for on the processor, not asleep
    leitura.EsperarAtivamente(std::chrono::milliseconds(2));
    leitura.AdicionarPreparadoBruto(daConexao.cabecalho, {}, [&](const pgdireto::ResultadoBruto& r) {
        l.cabecalho = r;
        l.p.par = AjustesDoCabecalho(*r);
    });
    leitura.AdicionarPreparadoBruto(daConexao.itens, {}, [&](const pgdireto::ResultadoBruto& r) { l.itens = r; });
    const Valor nfce = l.nfceAtiva ? QStringLiteral("true") : QStringLiteral("false");
    const Valor sat = l.satAtivo ? QStringLiteral("true") : QStringLiteral("false");
    leitura.AdicionarPreparado(daConexao.numeros, {N(l.pedido.estacao), DataISO(l.p.hoje), nfce, sat},
                               [&](const pgdireto::Resultado& r) {
                                   for (const auto& x : r.linhas) {
                                       if (Txt(x[0]) == QLatin1String("NUMERO"))
                                           l.numeroVenda = Int(x[1]);
                                       else
                                           l.contadores.linhas.push_back(x);
                                   }
                               });
    leitura.Enviar();
}

// 2. What refuses the sale as read: its header's amounts, a fiscal kind this computer does not
//    emit, the sale of an offline NFC-e.
void ConferirVendaAberta(Lancamento& l)
{
    l.p.cab = CabecalhoLido(*l.cabecalho);
    ValidarValoresCabecalho(l.p.cab);
    const bool nfce = l.nfceAtiva;
    const bool sat = l.satAtivo;
    if (l.p.cab.np == QLatin1String("N") && !nfce)
        throw EVenda(QStringLiteral("A NFCE não está ativa neste computador, verifique e tente novamente!"));
    if (l.p.cab.np == QLatin1String("S") && !sat)
        throw EVenda(QStringLiteral("O SAT não está ativo  neste computador, verifique e tente  novamente!"));
    l.comSAT = l.p.cab.np == QLatin1String("S");
    l.comNFCe = l.p.cab.np == QLatin1String("N");
    if (l.comNFCe && l.p.cab.offline)
        throw EVenda(QStringLiteral("Essa venda não pode ser lançada, pertence a uma NFCE Offline!"));
}

std::mutex g_colunasVendaMutex;
QHash<QString, std::shared_ptr<const ColunasVenda>> g_colunasVenda;  // by connection and station

std::shared_ptr<const ColunasVenda> ColunasDaVenda(QSqlDatabase db, const TabelasVenda& t)
{
    const QString chave = sql::Chave(db, QStringLiteral("venda/") + t.vendas1.toLower());
    {
        std::lock_guard<std::mutex> lock(g_colunasVendaMutex);
        const auto it = g_colunasVenda.constFind(chave);
        if (it != g_colunasVenda.constEnd()) return *it;
    }
    auto c = std::make_shared<ColunasVenda>();
    c->cabecalho = ColunasCabecalho(db, t);
    c->itens = Comuns(db, t.vendas2, QStringLiteral("vendas2"),
                      {QStringLiteral("pk"), QStringLiteral("numero"), QStringLiteral("estacao"),
                       QStringLiteral("rateio_desconto"), QStringLiteral("descricao_completa_linha"),
                       QStringLiteral("valor_desconto_rateado"), QStringLiteral("valor_acrescimo_rateado"),
                       QStringLiteral("valor_frete_rateado"), QStringLiteral("valor_total_rateado"),
                       QStringLiteral("codigo_cfop"), QStringLiteral("un"), QStringLiteral("baixou_estoque")});
    const QSet<QString> chaves{QStringLiteral("pk"), QStringLiteral("numero"), QStringLiteral("lancamento")};
    c->servicos = Comuns(db, t.vendas6, QStringLiteral("vendas6"), chaves);
    c->cartoes = Comuns(db, t.vendas4, QStringLiteral("vendas4"), chaves);
    c->cheques = Comuns(db, t.vendas5, QStringLiteral("vendas5"), chaves);
    c->formas = Comuns(db, t.formasPagamento, QStringLiteral("vendas_formas_pagamentos"), chaves);
    c->cartoesCaixa = Comuns(db, t.vendas4, QStringLiteral("caimov4"), chaves);
    c->chequesCaixa = Comuns(db, t.vendas5, QStringLiteral("caimov5"), chaves);
    c->formasCaixa = Comuns(db, t.formasPagamento, QStringLiteral("caimov_formas_pagamentos"), chaves);
    for (int v = 0; v < 4; ++v) c->insercaoCabecalho[v] = SqlInsercaoCabecalho(c->cabecalho, t, v);
    for (int v = 0; v < 4; ++v) c->insercaoLinhas[v] = SqlInsercaoLinhas(c->itens, t, v & 1, v & 2);
    // kept only once every table was found with its columns, as the columns themselves are
    const bool completas = !c->cabecalho.isEmpty() && !c->itens.isEmpty() && !c->servicos.isEmpty() &&
                           !c->cartoes.isEmpty() && !c->cheques.isEmpty() && !c->formas.isEmpty() &&
                           !c->cartoesCaixa.isEmpty() && !c->chequesCaixa.isEmpty() && !c->formasCaixa.isEmpty();
    if (completas) {
        std::lock_guard<std::mutex> lock(g_colunasVendaMutex);
        g_colunasVenda.insert(chave, c);
    }
    return c;
}

// 3. The columns each work table shares with the table it is copied into; then a slip sale must
//    have its slip's data.
void LerColunas(Lancamento& l)
{
    Preparo& p = l.p;
    p.colunas = ColunasDaVenda(l.db, p.t);
    if (p.cab.boleto && p.cab.boletos == 0)
        throw EVenda(QStringLiteral("A venda no boleto não tem os dados do boleto, verifique!"));
}

// 4. Day numbers and slip numbers: counter rows committed before the posting, so stations never
//    abort over them, and a retry keeps them; with them the sale's number, so that the statements
//    of the transaction that write under it need not wait for its header's insert. They came with
//    the read (step 1); what its guard did not take is taken now, in one trip. The protocol code
//    goes to the station's note of its last posting; a slip sale takes the numbers of its slips.
void TomarNumerosDoDia(Lancamento& l)
{
    Preparo& p = l.p;
    bool protocolo = false, sequencia = false;
    for (const auto& x : l.contadores.linhas)
        (Txt(x[0]) == QLatin1String("PROTOCOLO") ? protocolo : sequencia) = true;
    QStringList faltam;
    if (!protocolo) faltam << QStringLiteral("PROTOCOLO");
    if (p.par.senhaRetirada && !sequencia) faltam << QStringLiteral("SEQUENCIA_DIA");
    if (!faltam.isEmpty() || l.numeroVenda <= 0) {
        pgdireto::Lote numeros(l.db);
        if (!faltam.isEmpty())
            numeros.AdicionarPreparado(kSqlContadoresDia,
                                       {p.hoje.toString(Qt::ISODate),
                                        QLatin1Char('{') + faltam.join(QLatin1Char(',')) + QLatin1Char('}')},
                                       [&](const pgdireto::Resultado& x) {
                                           for (const auto& linha : x.linhas) l.contadores.linhas.push_back(linha);
                                       });
        if (l.numeroVenda <= 0)
            numeros.AdicionarPreparado(kSqlNumeroVenda, {}, [&](const pgdireto::Resultado& x) {
                l.numeroVenda = Int(x.linhas.at(0).at(0));
            });
        numeros.Enviar();
    }
    for (const auto& x : l.contadores.linhas) {
        if (Txt(x[0]) == QLatin1String("PROTOCOLO"))
            p.protocolo = CodigoProtocolo(p.hoje, x[1] ? x[1]->toLongLong() : 0);
        else if (p.par.senhaRetirada)
            p.sequenciaDia = Int(x[1]);
    }
    if (!l.pedido.notaUltimaVenda.isEmpty()) AnotarUltimaVenda(l.pedido.notaUltimaVenda, p.protocolo);
    if (p.cab.boleto) {
        int comBoleto = 0;
        if (p.cab.tipo == QLatin1String("P"))
            for (const auto& x : p.cab.parcelas)
                if (x.vencimento != p.hoje.toString(Qt::ISODate)) ++comBoleto;
        p.boleto = PrepararBoleto(l.db, p.t, comBoleto);
    }
}

// 5. The stock settings, the audit's session and the lines with their apportionment.
void PrepararItens(Lancamento& l)
{
    l.cfg.baixarEstoque = l.p.par.baixarEstoque;
    l.cfg.validarQtdUnidadeMedida = l.p.par.validarQtdUnidadeMedida;
    sql::PrepararAuditoria(l.db);
    ItensRateados(*l.itens, l.pedido, l.p);
}

// 6. The NFC-e, or the SAT coupon, leaves before the transaction opens, under the sale's number
//    taken now: no row stays locked over the network or the device, and a document the authority
//    or the device holds is never rolled back. A refused one refuses the sale.
void EmitirDocumento(Lancamento& l)
{
    l.venda = VendaNoBanco{l.numeroVenda, l.p.protocolo, &l.p.novos, false, nullptr};
    if (!l.comNFCe && !l.comSAT) return;
    // A register closed while the sale stayed on the screen refuses it before its document is
    // numbered or sent: the transaction would refuse it after, with a document issued for nothing
    // to cancel at once (or, when that fails, left standing without a sale). The transaction reads
    // the register again under its lock.
    if (Q(l.db,
          QStringLiteral("SELECT 1 FROM caixa WHERE numero = $1::integer AND estacao = $2::integer AND fechado = 'N'"),
          {N(l.pedido.numeroCaixa), N(l.pedido.estacao)})
            .vazio())
        throw EVenda(QStringLiteral("O caixa está fechado, verifique!"));
    const Preparo& p = l.p;
    PedidoDocumentoFiscal& pd = l.pd;
    pd.estacao = l.pedido.estacao;
    pd.numeroVenda = l.numeroVenda;
    pd.emissao = RelogioNegocio::Agora();
    l.p.hora = Hora(pd.emissao);  // the sale's hour is its document's, not the posting's start
    pd.ramoAtividade = l.pedido.ramoAtividade;
    pd.sequenciaDia = p.sequenciaDia;
    pd.imprimirSenha = p.par.senhaRetirada;
    pd.pergunta = l.pedido.pergunta;
    pd.aoPasso = l.pedido.aoPasso;
    for (size_t i = 0; i < p.itens.size(); ++i)
        pd.partes.push_back({p.itens[i].pk, p.partes[i].desconto, p.partes[i].acrescimo, p.partes[i].frete});
    Passo(l.pedido, "documento");
    l.emitidos.push_back(l.comSAT ? l.pedido.fiscal->EmitirSAT(l.db, pd) : l.pedido.fiscal->EmitirNFCe(l.db, pd));
    l.liquidacao = l.emitidos.back().liquidacao;
    if (l.emitidos.back().situacao == DocumentoFiscal::Situacao::Recusado) {
        const QString m = l.liquidacao.isEmpty() ? l.emitidos.back().mensagem
                                                 : l.emitidos.back().mensagem + QStringLiteral("\r") + l.liquidacao;
        l.emitidos.clear();
        throw EVenda(m);
    }
    l.venda.numero = pd.numeroVenda;
    l.venda.documento = &l.emitidos.back();
}

// 7. An NFC-e without answer: the sale is posted under its document as unanswered and reversed at
//    once, and posted again under a contingency document of the next number.
void EmitirContingencia(Lancamento& l)
{
    if (!l.comNFCe || l.emitidos.back().situacao != DocumentoFiscal::Situacao::SemResposta) return;
    Passo(l.pedido, "contingencia");
    NumerosRepostagem r = NumerosDaRepostagem(l.db, l.p.hoje, l.p.itens.size());
    l.semRetorno = VendaNoBanco{l.pd.numeroVenda, r.protocolo, &l.p.novos, true, nullptr};
    l.pd.numeroVenda = r.numero;
    l.pd.contingencia = true;
    l.emitidos.push_back(l.pedido.fiscal->EmitirNFCe(l.db, l.pd));
    if (!l.emitidos.back().aceito()) throw EVenda(l.emitidos.back().mensagem);
    l.novosRepostagem = std::move(r.novos);
    l.venda.numero = l.pd.numeroVenda;
    l.venda.novos = &l.novosRepostagem;
    l.semRetorno.documento = &l.emitidos.front();
    l.venda.documento = &l.emitidos.back();
}

// The transaction's body, run again on each retry: the unanswered sale of a pair posted and
// reversed first, then the sale, then the pair's link.
void GravarVendas(Lancamento& l, pgdireto::Lote& inicio)
{
    ++l.res.tentativas;
    l.noCommit = false;
    UFuncoesProdutos::ServicoEstoque estoque(l.db, {l.pedido.usuario, l.pedido.idUsuario, QStringLiteral("Vendas")});
    if (l.semRetorno.semRetorno) {
        LancarNoBanco(l.db, l.pedido, l.p, l.semRetorno, estoque, l.cfg, &inicio);
        PedidoEstorno e;
        e.numero = l.semRetorno.numero;
        e.estacao = l.pedido.estacao;
        e.numeroCaixa = l.pedido.numeroCaixa;
        e.usuario = l.pedido.usuario;
        e.idUsuario = l.pedido.idUsuario;
        EstornarNoBanco(l.db, e, estoque, true, &l.p.par);
    }
    // the ordinary sale's last trip carries the COMMIT; a pair's link is written after its re-post
    l.saida = LancarNoBanco(l.db, l.pedido, l.p, l.venda, estoque, l.cfg, l.semRetorno.semRetorno ? nullptr : &inicio,
                            l.semRetorno.semRetorno ? nullptr : &l.noCommit);
    if (l.semRetorno.semRetorno)
        Q(l.db,
          QStringLiteral("INSERT INTO vendas_nfce_off (numero_venda_sem_retorno, numero_venda_off, "
                         "id_status_venda_sem_retorno, id_status_venda_off) VALUES ($1::integer, $2::integer, 1, 1)"),
          {N(l.semRetorno.numero), N(l.saida.numero)});
    l.noCommit = true;
}

// 8. The transaction, retried on conflicts, behind the queue of the stations selling the same
//    products: its locks taken first in the transaction, before any of its statements' snapshots,
//    and left with its end; they travel with its BEGIN and its first statements.
void GravarNaTransacao(Lancamento& l)
{
    Passo(l.pedido, "fila");
    const std::vector<int> fila = ChavesFilaLancamento(l.p.itens);
    funcoes::EmTransacao(
        l.db,
        [&](pgdireto::Lote& inicio) {
            funcoes::FilaNoLote(inicio, UFuncoesProdutos::kFilaProdutos, fila);
            GravarVendas(l, inicio);
        },
        kTentativasLancamento, funcoes::Isolamento::LeituraConfirmada);
    l.gravados = true;
    l.res.numero = l.saida.numero;
    l.res.numeroSemRetorno = l.semRetorno.numero;
    l.res.lancado = true;
    l.res.protocolo = l.p.protocolo;
}

// 9. Past the commit: a pause here finds the sale posted whole; nothing thrown here can undo it, so
//    it is not taken for a failure (the send journal left open is settled by the resend). Then the
//    slips, the cashier's notice and the receipt.
void ConcluirAposCommit(Lancamento& l)
{
    try {
        Passo(l.pedido, "lancada");
    } catch (const std::exception&) {
    }
    try {
        if (l.pedido.fiscal)
            // only the posted sale's own document can be authorised (a pair holds none)
            for (const DocumentoFiscal& d : l.emitidos) l.pedido.fiscal->DocumentoGravado(l.db, d, l.saida.numero);
    } catch (const std::exception&) {
    }
    if (l.p.boleto.ativo && l.pedido.boletos) l.pedido.boletos->Preparar(l.saida.cedente);
    l.res.aviso = l.liquidacao;
    if (l.saida.devolveuCondicional)
        l.res.aviso = QStringLiteral(
            "Existe itens que não foram devolvidos no condicional!!!O sistema irá efetuar a devolução "
            "automáticamente, caso você trabalhe abatendo SALDO deve utilizar o tipo de condicional como "
            "COMODATO.\r\rEntre em contato com o suporte se precisar de ajuda ou se trabalha abatendo SALDO de "
            "condicionais.") + (l.liquidacao.isEmpty() ? QString() : QStringLiteral("\r\r") + l.liquidacao);
    if (l.pedido.impressao) l.pedido.impressao->Imprimir(l.res.numero);
}

// The connection fell at the commit: whether the sale was posted is read back by its protocol code,
// which only that posting wrote, so it is never posted twice. True when it was.
bool VendaLidaAposQueda(Lancamento& l)
{
    if (!(l.noCommit && l.p.protocolo > 0 && funcoes::ConexaoDeVolta(l.db))) return false;
    try {
        const int numero = VendaDoProtocolo(l.db, l.p.protocolo);
        l.res.lidoAposQueda = true;
        if (numero > 0) {
            l.gravados = true;
            if (l.pedido.fiscal)
                for (const DocumentoFiscal& d : l.emitidos) l.pedido.fiscal->DocumentoGravado(l.db, d, numero);
            l.res.lancado = true;
            l.res.numero = numero;
            l.res.protocolo = l.p.protocolo;
            l.res.mensagem.clear();
            if (l.pedido.impressao) l.pedido.impressao->Imprimir(numero);
            return true;
        }
    } catch (const Exception&) {
    }
    return false;
}

// A posting that failed: unless it is found posted after a fall at the commit, the cashier's message
// for what stopped it, and its documents undone.
void Falhou(Lancamento& l, const Exception& e)
{
    l.res.numero = 0;
    if (VendaLidaAposQueda(l)) return;
    const auto* erroBanco = dynamic_cast<const EDatabaseError*>(&e);
    if (l.noCommit && !l.res.lidoAposQueda)
        // sent with its commit and never answered, the connection not made again: it may stand, and
        // confirmed again it would be posted twice under a new protocol
        l.res.mensagem = funcoes::MensagemDesfechoIncerto(
            {QStringLiteral("a venda era gravada"), QStringLiteral("ela foi lançada"),
             QStringLiteral("as vendas do caixa (a venda de protocolo %1)").arg(l.p.protocolo),
             QStringLiteral("confirmá-la de novo"), {}});
    else if (erroBanco && erroBanco->IsRetryable())
        l.res.mensagem = MensagemConcorrencia(*erroBanco, l.p.cab);
    else if (erroBanco && erroBanco->IsConnectionLost())
        // the driver's English says nothing to the cashier; the sale stays on the station
        l.res.mensagem = QStringLiteral("A conexão com o banco de dados foi perdida e a venda não foi lançada: ela "
                                        "continua na tela e pode ser confirmada de novo quando o servidor voltar.");
    else if (erroBanco)
        l.res.mensagem = QStringLiteral("Ocorreu um erro inesperado: ") + e.Message();
    else
        l.res.mensagem = e.Message();
    DesfazerDocumentos(l, l.res.mensagem, l.noCommit && !l.res.lidoAposQueda);
    if (!l.liquidacao.isEmpty() && !l.res.mensagem.contains(l.liquidacao))
        l.res.mensagem += QStringLiteral("\r") + l.liquidacao;
}

}  // namespace

// The open sale read and checked, its numbers and slips taken, its fiscal document emitted (and,
// without answer, its contingency one), all before the transaction; then the transaction, and what
// follows the commit. A failure leaves the cashier's message and settles the documents emitted.
ResultadoLancamento Lancar(QSqlDatabase db, const PedidoLancamento& pedido)
{
    Lancamento l(db, pedido);
    try {
        LerVendaAberta(l);
        ConferirVendaAberta(l);
        LerColunas(l);
        TomarNumerosDoDia(l);
        PrepararItens(l);
        EmitirDocumento(l);
        EmitirContingencia(l);
        GravarNaTransacao(l);
        ConcluirAposCommit(l);
    } catch (const Exception& e) {
        Falhou(l, e);
    } catch (const std::exception& e) {
        l.res.numero = 0;
        l.res.mensagem = QStringLiteral("Ocorreu um erro inesperado: ") + QString::fromUtf8(e.what());
        DesfazerDocumentos(l, l.res.mensagem, l.noCommit);
    }
    return l.res;
}

}  // namespace UFuncoesVendas

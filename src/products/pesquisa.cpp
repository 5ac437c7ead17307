#include "products/pesquisa.h"

#include "platform/decimal.h"
#include "platform/pg/pgdireto.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QTimer>

#include <mutex>

namespace pesquisa {
namespace {

const QString kPreco = QStringLiteral(
    "SELECT codigo, nome, un, preco_vista, preco_prazo, estoque, custo, (custo * estoque) AS valor_estoque, "
    "codigo_fabricante, %1usa_tabela_preco, referencia1, referencia2, referencia3, referencia4, localizacao "
    "FROM produtos WHERE ");

bool soDigitos(const QString& s, bool ponto)
{
    for (QChar c : s)
        if (!c.isDigit() && !(ponto && c == u'.')) return false;
    return true;
}

Consulta recusada(const QString& t)
{
    Consulta c;
    c.recusa = t;
    return c;
}
Consulta vazia()
{
    Consulta c;
    c.vazia = true;
    return c;
}

const QString kInvalida = QStringLiteral("Dados Para Pesquisa  não São Válidos !");

QString listaSemImagens(const std::vector<Coluna>& colunas)
{
    QStringList l;
    for (const Coluna& c : colunas)
        if (!c.imagem) l << c.nome;
    return l.isEmpty() ? QStringLiteral("*") : l.join(QStringLiteral(", "));
}

// The columns a grid reads: `lidas` in table order with the key, else every column but pictures.
QString listaLida(const std::vector<Coluna>& colunas, const QStringList& lidas)
{
    if (lidas.isEmpty()) return listaSemImagens(colunas);
    QStringList l;
    for (const Coluna& c : colunas)
        if (!c.imagem && (c.nome == QLatin1String("codigo") || lidas.contains(c.nome, Qt::CaseInsensitive))) l << c.nome;
    return l.isEmpty() ? listaSemImagens(colunas) : l.join(QStringLiteral(", "));
}

// The first text after every text that starts with `prefixo`, in code-point order (the byte order
// of UTF-8): its last character moved one on; empty when there is none.
QString depoisDoPrefixo(const QString& prefixo)
{
    QList<uint> u = prefixo.toUcs4();
    if (u.isEmpty() || u.back() >= 0x10FFFF) return {};
    u.back() = u.back() + 1 == 0xD800 ? 0xE000 : u.back() + 1;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(u.constData()), u.size());
}

// The names that start with `texto`: one range of the pattern index on the column, its bounds
// bound as values so that a plan made once for the connection still reads the range.
QString prefixo(const QString& coluna, const QString& texto, const QString& padrao, funcoes::Parametros& valores)
{
    QString sql = coluna + QStringLiteral(" ~>=~ :pDe");
    valores.emplace_back(QStringLiteral(":pDe"), texto);
    const QString ate = depoisDoPrefixo(texto);
    // the range holds exactly the names that start with the text; a LIKE beside it would let the
    // planner join the trigram index and sort what the range gives in order
    if (!ate.isEmpty()) {
        valores.emplace_back(QStringLiteral(":pAte"), ate);
        return sql + QStringLiteral(" AND ") + coluna + QStringLiteral(" ~<~ :pAte");
    }
    valores.emplace_back(padrao, EscapaLike(texto) + u'%');
    return sql + QStringLiteral(" AND ") + coluna + QStringLiteral(" LIKE ") + padrao + QStringLiteral(" ESCAPE '\\'");
}

// The pattern index's own order is the grid's where the database orders by bytes: the range is
// then read in order and the statement stops at the page; elsewhere the range is sorted.
QString ordemDoNome(const QString& coluna, bool ordemDeBytes)
{
    return ordemDeBytes ? coluna + QStringLiteral(" USING ~<~") : coluna;
}

// The product searches read names from their narrow copy (produtos_nomes, kept by a trigger): a
// name's trigrams are checked and its position taken without reading the wide product row, whose
// columns are read for the page's rows only.
const QString kNomes = QStringLiteral("produtos_nomes");

// The positions 2 to this one have an index of the copy each (the three characters there, then the
// name and code; data/schema/alteracoes/indices.txt): a text that many names hold near their start,
// the first word and the start of the second, is read in the grid's order and stops at the page.
constexpr int kUltimaPosicaoIndexada = 10;

// "SELECT ... " of `select` without its "FROM produtos WHERE ", and the page's rows read by key.
QString comPagina(const QString& select, const QString& pagina)
{
    static const QString de = QStringLiteral("FROM produtos WHERE ");
    return select.left(select.size() - de.size()) +
           QStringLiteral("FROM produtos JOIN (") + pagina +
           QStringLiteral(") pagina ON codigo = pagina.chave_pagina ORDER BY pagina.posicao_pagina, pagina.nome_pagina, "
                          "pagina.chave_pagina");
}

// The rows of a sorted part one page at a time: the page's keys sorted first on the copy's narrow
// rows, then only its rows read whole. `select` ends in "FROM produtos WHERE ".
QString paginaPelaChave(const QString& select, const QString& condicao, const QString& posicao, const QString& coluna,
                        bool ordemDeBytes)
{
    // where the database orders by bytes, so does the "C" collation, without the locale's comparison
    return comPagina(select, QStringLiteral("SELECT codigo AS chave_pagina, %1 AS posicao_pagina, %2 AS nome_pagina FROM %3 "
                                            "WHERE %4 ORDER BY 2, 3, 1 LIMIT :pLimiteGrade OFFSET :pInicioGrade")
                                 .arg(posicao, ordemDeBytes ? coluna + QStringLiteral(" COLLATE \"C\"") : coluna, kNomes, condicao));
}

// The names whose first occurrence of the text is at one of the indexed positions, in the grid's
// order: each position's range of its index, in order and cut at the page, then the few rows taken
// merged by position. `e` is " AND <filter>" or empty.
// "First at p" is written as "not before p, and at p" (the text at the start of the name from p on:
// not absent, not later) rather than as POSITION(...) = p: the planner guesses an equality on an
// expression to keep one row in two hundred, and would then sort every name of the range instead of
// reading the range in order up to the page.
// The three characters, each branch's limit and the page's are given as one-row subqueries: the
// planner then estimates every search as it estimates the connection's one plan, which it keeps
// (each range read in order, cut at the page) instead of planning the nine branches again at every
// search, which took longer than running them.
QString nasPrimeirasPosicoes(const QString& select, const QString& nomePosicao, const QString& e)
{
    QStringList ramos;
    for (int p = 2; p <= kUltimaPosicaoIndexada; ++p)
        ramos << QStringLiteral("(SELECT codigo, %1 AS posicao, nome FROM %2 WHERE substr(nome, %1, 3) = (SELECT substr(%3, 1, 3)) "
                                "AND POSITION(%3 IN nome) >= %1 AND POSITION(%3 IN substr(nome, %1)) < 2 "
                                "AND POSITION(%3 IN substr(nome, %1)) <> 0%4 ORDER BY nome, codigo "
                                "LIMIT (SELECT CAST(:pLimiteGrade AS BIGINT) + CAST(:pInicioGrade AS BIGINT)))")
                     .arg(p)
                     .arg(kNomes, nomePosicao, e);
    return comPagina(select, QStringLiteral("SELECT codigo AS chave_pagina, posicao AS posicao_pagina, nome AS nome_pagina FROM (") +
                                 ramos.join(QStringLiteral(" UNION ALL ")) +
                                 QStringLiteral(") trechos ORDER BY 2, 3, 1 LIMIT (SELECT CAST(:pLimiteGrade AS BIGINT)) "
                                                "OFFSET (SELECT CAST(:pInicioGrade AS BIGINT))"));
}

// The names whose first occurrence of the text (two characters or more) is at `desde` or later, in the
// grid's order, through the copy's late-word function (src/schema/passo_palavras.cpp): the pairs of
// characters present at each position in each order bucket, then that bucket's names from its GIN
// index, each bucket by name and code and cut at the page; it stops at the page's end without
// sorting every match. It runs with the JIT off of its own (a setting of the function alone).
const QString kPalavra = QStringLiteral("produtos_nomes_palavra");

// The first position is bound, so that texts of two characters and longer ones share one statement
// (prepared once, readied by either).
QString depoisDasPosicoes(const QString& select, const QString& nomePosicao, bool soAtivos)
{
    return comPagina(select, QStringLiteral("SELECT codigo AS chave_pagina, posicao AS posicao_pagina, nome AS nome_pagina "
                                            "FROM %1(CAST(%2 AS TEXT), CAST(:pLimiteGrade AS BIGINT) + "
                                            "CAST(:pInicioGrade AS BIGINT), CAST(:pDesdePosicao AS INTEGER), %3) ORDER BY 2, 3, 1 "
                                            "LIMIT :pLimiteGrade OFFSET :pInicioGrade")
                                 .arg(kPalavra, nomePosicao, soAtivos ? QStringLiteral("true") : QStringLiteral("false")));
}

// "Contains", earliest position first and then by the column, in parts: the rows where the text
// comes first (the prefix range, in order), those where it first comes at one of the indexed
// positions (a text of three characters or more), then the others (the late-word function for a
// text of two characters or more, the trigram index for one character).
// The lone "%" lists every row: those without a "%" first, by the column, then the others.
void contemPorPartes(Consulta& c, const QString& select, const QString& coluna, bool soAtivos, const QString& texto,
                     const QString& nomeValor, const QString& nomePosicao, bool ordemDeBytes)
{
    const QString posicao = QStringLiteral("POSITION(") + nomePosicao + QStringLiteral(" IN ") + coluna + u')';
    const QString e = soAtivos ? QStringLiteral(" AND ativo = true") : QString();
    c.valores = {{nomePosicao, texto}};
    if (texto.trimmed() == QLatin1String("%")) {
        // "without the text" as a pattern, not as POSITION(...) = 0: the planner takes the equality to
        // keep one row in two hundred and, knowing the page's size, sorted every name for the few
        // it expected (a connection's first five searches), where the pattern's estimate from the
        // column's statistics reads the name index in order up to the page
        c.valores.emplace_back(nomeValor, u'%' + EscapaLike(texto) + u'%');
        c.sql = select + coluna + QStringLiteral(" NOT LIKE ") + nomeValor + QStringLiteral(" ESCAPE '\\'") + e +
                QStringLiteral(" ORDER BY ") + ordemDoNome(coluna, ordemDeBytes);
        c.seguintes = {paginaPelaChave(select, posicao + QStringLiteral(" > 0") + e, posicao, coluna, ordemDeBytes)};
        return;
    }
    c.valores.emplace_back(nomeValor, u'%' + EscapaLike(texto) + u'%');
    c.sql = select + prefixo(coluna, texto, QStringLiteral(":pComeco"), c.valores) + e +
            QStringLiteral(" ORDER BY ") + ordemDoNome(coluna, ordemDeBytes);
    const qsizetype letras = texto.toUcs4().size();
    const bool indexada = letras >= 3;
    if (indexada) {
        c.umPlano = nasPrimeirasPosicoes(select, nomePosicao, e);
        c.seguintes << c.umPlano;
    }
    if (letras >= 2) {
        c.valores.emplace_back(QStringLiteral(":pDesdePosicao"), indexada ? kUltimaPosicaoIndexada + 1 : 2);
        c.seguintes << depoisDasPosicoes(select, nomePosicao, soAtivos);
        return;
    }
    c.seguintes << paginaPelaChave(select, coluna + QStringLiteral(" LIKE ") + nomeValor + QStringLiteral(" ESCAPE '\\'") + e +
                                               QStringLiteral(" AND ") + posicao + QStringLiteral(" > 1"),
                                   posicao, coluna, ordemDeBytes);
}

const QString kColunasDialogo = QStringLiteral("codigo, nome");

}  // namespace

bool OrdemDeBytes(QSqlDatabase db)
{
    // connections of other threads ask too
    static std::mutex trava;
    static QHash<QString, bool> porConexao;
    {
        std::lock_guard<std::mutex> l(trava);
        const auto it = porConexao.constFind(db.connectionName());
        if (it != porConexao.cend()) return *it;
    }
    const pgdireto::Resultado r = pgdireto::Executa(
        db, QStringLiteral("SELECT datcollate FROM pg_database WHERE datname = current_database()"));
    const QString c = r.vazio() ? QString() : r.linhas[0][0].value_or(QString());
    const bool bytes = c == QLatin1String("C") || c == QLatin1String("POSIX") ||
                       c.compare(QLatin1String("C.UTF-8"), Qt::CaseInsensitive) == 0 ||
                       c.compare(QLatin1String("C.utf8"), Qt::CaseInsensitive) == 0;
    std::lock_guard<std::mutex> l(trava);
    porConexao.insert(db.connectionName(), bytes);
    return bytes;
}

Tipo TipoDoBanco(const QString& t)
{
    const QString d = t.toLower();
    if (d.startsWith(QLatin1String("character")) || d == QLatin1String("text") || d == QLatin1String("name"))
        return Tipo::Texto;
    if (d == QLatin1String("smallint") || d == QLatin1String("integer")) return Tipo::Inteiro;
    if (d == QLatin1String("bigint") || d == QLatin1String("numeric") || d == QLatin1String("real") ||
        d == QLatin1String("double precision") || d == QLatin1String("money"))
        return Tipo::Numero;
    if (d == QLatin1String("date") || d.startsWith(QLatin1String("time"))) return Tipo::Data;
    return Tipo::Desconhecido;
}

std::vector<Coluna> ColunasProdutos(QSqlDatabase db)
{
    const pgdireto::Resultado r = pgdireto::Executa(
        db, QStringLiteral("SELECT column_name, data_type, character_maximum_length FROM information_schema.columns "
                           "WHERE table_schema = 'public' AND table_name = 'produtos' ORDER BY ordinal_position"));
    std::vector<Coluna> v;
    for (const auto& l : r.linhas) {
        const QString tipo = l[1].value_or(QString());
        v.push_back({l[0].value_or(QString()), TipoDoBanco(tipo), tipo == QLatin1String("bytea"), l[2].value_or(QString()).toInt()});
    }
    return v;
}

QString Legenda(const QString& coluna)
{
    QStringList palavras = coluna.split(u'_', Qt::SkipEmptyParts);
    for (QString& p : palavras) p = p.left(1).toUpper() + p.mid(1).toLower();
    return palavras.join(u' ');
}

QString ColunaDaLegenda(const QString& legenda)
{
    QStringList palavras = legenda.trimmed().split(u' ', Qt::SkipEmptyParts);
    for (QString& p : palavras) p = p.left(1).toLower() + p.mid(1);
    return palavras.join(u'_');
}

funcoes::Parametros ValoresDe(const QString& sql, const funcoes::Parametros& valores)
{
    funcoes::Parametros v;
    for (const auto& p : valores) {
        const QString nome = p.first.startsWith(u':') ? p.first : u':' + p.first;
        for (qsizetype i = sql.indexOf(nome); i >= 0; i = sql.indexOf(nome, i + 1)) {
            const qsizetype fim = i + nome.size();
            if (fim >= sql.size() || !(sql[fim].isLetterOrNumber() || sql[fim] == u'_')) {
                v.push_back(p);
                break;
            }
        }
    }
    return v;
}

QString EscapaLike(const QString& texto)
{
    QString s;
    s.reserve(texto.size() + 4);
    for (QChar c : texto) {
        if (c == u'\\' || c == u'%' || c == u'_') s += u'\\';
        s += c;
    }
    return s;
}

const std::vector<ColunaGrade>& ColunasGradeCadastro()
{
    static const std::vector<ColunaGrade> grade{
        {"codigo", "Código"},
        {"nome", "Nome"},
        {"apresentacao", "Apresentação"},
        {"un", "UN"},
        {"custo", "Custo", true},
        {"ml", "ML"},
        {"preco_vista", "Preço à Vista", true},
        {"localizacao", "Localização do Produto"},
        {"codigo_fabricante", "Cód. fabricante"},
        {"juros", "Juros"},
        {"preco_prazo", "Preço à Prazo", true},
        {"estoque", "Estoque"},
        {"ponto_pedido", "Ponto de Pedido"},
        {"ultima_entrada", "Última Entrada"},
        {"ultima_saida", "Última Saída"},
        {"icms", "ICMS"},
        {"codigo_fornecedor", "Código Fornecedor"},
        {"nome_fornecedor", "Nome Fornecedor"},
        {"aliquota", "Aliquota"},
        {"grupo", "GRUPO"},
        {"situacao_tributaria", "CST ICMS"},
        {"ncm", "NCM"},
        {"classifica_origem", "Origem"},
        {"subgrupo", "Subgrupo"},
        {"codigo_perfil_fiscal", "Perfil Fiscal"},
        {"data_inicio_promocao", "Inicio Promoção"},
        {"data_fim_promocao", "Fim da Promoção"},
        {"preco_promocao", "Preço Promoção", true},
        {"data_vencimento", "Data de Válidade"},
        {"referencia1", "Referencia 1"},
        {"referencia2", "Referencia 2"},
        {"referencia3", "Referencia 3"},
        {"referencia4", "Referencia 4"},
        {"ativo", ""},
        {"codigo_perfil_fiscal_sat", ""},
    };
    return grade;
}

QStringList NomesGradeCadastro()
{
    QStringList l;
    for (const ColunaGrade& c : ColunasGradeCadastro()) l << QString::fromLatin1(c.coluna);
    return l;
}

Consulta MontaPesquisa(const std::vector<Coluna>& colunas, const QString& legenda, const QString& chave, bool ordemDeBytes,
                       const QStringList& lidas)
{
    const QString nome = ColunaDaLegenda(legenda);
    const Coluna* col = nullptr;
    for (const Coluna& c : colunas)
        if (c.nome.compare(nome, Qt::CaseInsensitive) == 0) col = &c;
    const Tipo tipo = col && !col->imagem ? col->tipo : Tipo::Desconhecido;
    const QString k = chave.trimmed();
    switch (tipo) {
    case Tipo::Numero:
        if (!soDigitos(k, true)) return recusada(kInvalida);
        break;
    case Tipo::Inteiro:
        if (!soDigitos(k, false)) return recusada(kInvalida);
        break;
    case Tipo::Data:
        if (!k.isEmpty() && !QDate::fromString(k, QStringLiteral("dd/MM/yyyy")).isValid()) return recusada(kInvalida);
        break;
    default:
        break;
    }
    if (k.isEmpty()) return recusada(QStringLiteral("Preencha O Que Vai Ser Pesquisado !"));

    Consulta c;
    const QString select = QStringLiteral("SELECT %1 FROM produtos WHERE ").arg(listaLida(colunas, lidas));
    static const QStringList refs{QStringLiteral("referencia1"), QStringLiteral("referencia2"),
                                  QStringLiteral("referencia3"), QStringLiteral("referencia4")};
    if (col && refs.contains(col->nome.toLower())) {
        c.sql = select + QStringLiteral("referencia1 LIKE :nvalor ESCAPE '\\' OR referencia2 LIKE :nvalor ESCAPE '\\' OR "
                                        "referencia3 LIKE :nvalor ESCAPE '\\' OR referencia4 LIKE :nvalor ESCAPE '\\'");
        c.valores = {{QStringLiteral(":nvalor"), EscapaLike(chave) + u'%'}};
        return c;
    }
    switch (tipo) {
    case Tipo::Inteiro: {
        bool ok = false;
        const qint64 n = QString(k).remove(u'.').toLongLong(&ok);
        if (!ok) return recusada(kInvalida);
        // compared as a big integer: a figure past the column's range (a barcode typed at the days
        // of validity) is no product's, not a value the server refuses
        c.sql = select + col->nome + QStringLiteral(" = CAST(:nvalor AS BIGINT)");
        c.valores = {{QStringLiteral(":nvalor"), n}};
        return c;
    }
    case Tipo::Numero: {
        bool ok = false;
        const Decimal d = Decimal::fromString(k, &ok);
        if (!ok || k.count(u'.') > 1) return recusada(kInvalida);
        // compared as exact decimals: "12.5" on the code finds nothing instead of failing
        c.sql = select + col->nome + QStringLiteral(" = CAST(:nvalor AS NUMERIC)");
        c.valores = {{QStringLiteral(":nvalor"), d.toShortString()}};
        return c;
    }
    case Tipo::Data:
        c.sql = select + col->nome + QStringLiteral(" = :nvalor");
        c.valores = {{QStringLiteral(":nvalor"), QDate::fromString(k, QStringLiteral("dd/MM/yyyy"))}};
        return c;
    case Tipo::Texto:
        if (col->nome.compare(QLatin1String("nome"), Qt::CaseInsensitive) == 0) {
            // its statements are those of the price look-up's "contains" with the registry's
            // columns: kept prepared, as the look-up's, rather than planned at every search
            c.preparada = true;
            contemPorPartes(c, select, QStringLiteral("nome"), false, chave, QStringLiteral(":nValor"),
                            QStringLiteral(":nValor2"), ordemDeBytes);
            return c;
        }
        c.sql = select + col->nome + QStringLiteral(" LIKE :nValor ESCAPE '\\' ORDER BY POSITION(:nValor2 IN ") +
                col->nome + QStringLiteral("), ") + col->nome;
        c.valores = {{QStringLiteral(":nValor"), k == QLatin1String("%") ? QStringLiteral("%")
                                                                          : u'%' + EscapaLike(chave) + u'%'},
                     {QStringLiteral(":nValor2"), chave}};
        return c;
    default:
        c.sql = select + QStringLiteral("codigo IS NULL");
        return c;
    }
}

QString PreparoDaPalavraTardia()
{
    return QStringLiteral("SELECT count(*) FROM %1('AB', 0, 2, true)").arg(kPalavra);
}

Consulta ConsultaPrecoPorNome(const QString& texto, bool ordemDeBytes)
{
    if (texto.trimmed().isEmpty()) return vazia();
    Consulta c;
    c.preparada = true;
    contemPorPartes(c, kPreco.arg(QStringLiteral("nome_marca, ")), QStringLiteral("nome"), true, texto,
                    QStringLiteral(":pNome"), QStringLiteral(":pNome2"), ordemDeBytes);
    return c;
}

namespace {
// A code typed or scanned: up to 13 digits (a bar code that is the product's code finds it).
Consulta porCodigo(const QString& texto, const QString& select)
{
    const QString k = texto.trimmed();
    if (k.isEmpty()) return vazia();
    if (!soDigitos(k, false) || k.length() > 13) return recusada(QStringLiteral("Código não encontrado!"));
    Consulta c;
    c.sql = select + QStringLiteral("codigo = :pCod AND ativo = true");
    c.valores = {{QStringLiteral(":pCod"), k.toLongLong()}};
    c.preparada = true;
    return c;
}
}  // namespace

Consulta ConsultaPrecoPorCodigo(const QString& texto)
{
    Consulta c = porCodigo(texto, kPreco.arg(QString()));
    if (!c.ok()) return c;
    // the product's code, then its references, its barcode (GTIN) and a grade cell's barcode:
    // the first that names an active product, in one statement
    c.sql = kPreco.arg(QString()) + QStringLiteral(
        "ativo = true AND codigo = COALESCE("
        "(SELECT p.codigo FROM produtos p WHERE p.codigo = :pCod AND p.ativo = true), "
        "(SELECT MIN(p.codigo) FROM produtos p WHERE p.ativo = true AND (p.referencia1 = :pTexto OR p.referencia2 = :pTexto "
        "OR p.referencia3 = :pTexto OR p.referencia4 = :pTexto)), "
        "(SELECT MIN(p.codigo) FROM produtos p WHERE p.ativo = true AND p.codigo_ean = :pTexto), "
        "(SELECT MIN(g.codigo_produto) FROM produto_grade g JOIN produtos p ON p.codigo = g.codigo_produto "
        "WHERE p.ativo = true AND g.codigo_barras = :pTexto))");
    c.valores.emplace_back(QStringLiteral(":pTexto"), texto.trimmed());
    return c;
}

Consulta PesquisaPorNome(const QString& texto, bool ordemDeBytes)
{
    if (texto.isEmpty()) return vazia();
    Consulta c;
    c.preparada = true;
    c.sql = QStringLiteral("SELECT ") + kColunasDialogo + QStringLiteral(" FROM produtos WHERE ") +
            prefixo(QStringLiteral("nome"), texto, QStringLiteral(":pNome"), c.valores) +
            QStringLiteral(" AND ativo = true ORDER BY ") + ordemDoNome(QStringLiteral("nome"), ordemDeBytes);
    return c;
}

Consulta PesquisaPorCodigo(const QString& texto)
{
    return porCodigo(texto, QStringLiteral("SELECT ") + kColunasDialogo + QStringLiteral(" FROM produtos WHERE "));
}

Consulta LinhaCompleta(qint64 codigo, const std::vector<Coluna>& colunas)
{
    Consulta c;
    c.sql = QStringLiteral("SELECT %1 FROM produtos WHERE codigo = :pCod AND ativo = true").arg(listaSemImagens(colunas));
    c.valores = {{QStringLiteral(":pCod"), codigo}};
    return c;
}

Consulta TabelasDePreco(qint64 codigo)
{
    Consulta c;
    c.sql = QStringLiteral("SELECT * FROM tabela_preco_produtos WHERE codigo_produto = :wCOD");
    c.desempate = QStringLiteral("pk");
    c.valores = {{QStringLiteral(":wCOD"), codigo}};
    return c;
}

namespace {
class TemporizadorDeQt : public Temporizador {
public:
    TemporizadorDeQt()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_disparo) m_disparo();
        });
    }
    void Iniciar(int ms, std::function<void()> disparo) override
    {
        m_disparo = std::move(disparo);
        m_timer.start(ms);
    }
    void Parar() override { m_timer.stop(); }

private:
    QTimer m_timer;
    std::function<void()> m_disparo;
};
}  // namespace

std::unique_ptr<Temporizador> TemporizadorQt() { return std::make_unique<TemporizadorDeQt>(); }

PesquisaAtrasada::PesquisaAtrasada(std::unique_ptr<Temporizador> t, std::function<void()> acao, int ms)
    : m_t(std::move(t)), m_acao(std::move(acao)), m_ms(ms)
{
}

void PesquisaAtrasada::Tecla() { m_t->Parar(); }

void PesquisaAtrasada::TextoMudou()
{
    m_t->Parar();
    m_t->Iniciar(m_ms, [this] {
        m_t->Parar();
        m_acao();
    });
}

void PesquisaAtrasada::Agora()
{
    m_t->Parar();
    m_acao();
}

}  // namespace pesquisa

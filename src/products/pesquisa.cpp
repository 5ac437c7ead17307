#include "products/pesquisa.h"

#include "platform/decimal.h"
#include "platform/pg/pgdireto.h"

#include <QDate>
#include <QSqlQuery>
#include <QTimer>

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

}  // namespace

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

Consulta MontaPesquisa(const std::vector<Coluna>& colunas, const QString& legenda, const QString& chave)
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
    const QString select = QStringLiteral("SELECT %1 FROM produtos WHERE ").arg(listaSemImagens(colunas));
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
        c.sql = select + col->nome + QStringLiteral(" = :nvalor");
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

Consulta ConsultaPrecoPorNome(const QString& texto)
{
    if (texto.trimmed().isEmpty()) return vazia();
    Consulta c;
    c.sql = kPreco.arg(QStringLiteral("nome_marca, ")) +
            QStringLiteral("nome LIKE :pNome ESCAPE '\\' AND ativo = true ORDER BY POSITION(:pNome2 IN nome), nome");
    c.valores = {{QStringLiteral(":pNome"), texto.trimmed() == QLatin1String("%") ? QStringLiteral("%")
                                                                                   : u'%' + EscapaLike(texto) + u'%'},
                 {QStringLiteral(":pNome2"), texto}};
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

Consulta PesquisaPorNome(const QString& texto, const std::vector<Coluna>* colunas)
{
    if (texto.isEmpty()) return vazia();
    Consulta c;
    c.sql = QStringLiteral("SELECT %1 FROM produtos WHERE nome LIKE :pNome ESCAPE '\\' AND ativo = true ORDER BY nome")
                .arg(colunas ? listaSemImagens(*colunas) : QStringLiteral("*"));
    c.valores = {{QStringLiteral(":pNome"), EscapaLike(texto) + u'%'}};
    return c;
}

Consulta PesquisaPorCodigo(const QString& texto, const std::vector<Coluna>* colunas)
{
    return porCodigo(texto,
                     QStringLiteral("SELECT %1 FROM produtos WHERE ").arg(colunas ? listaSemImagens(*colunas) : QStringLiteral("*")));
}

Consulta TabelasDePreco(qint64 codigo)
{
    Consulta c;
    c.sql = QStringLiteral("SELECT * FROM tabela_preco_produtos WHERE codigo_produto = :wCOD");
    c.desempate = QStringLiteral("pk");
    c.valores = {{QStringLiteral(":wCOD"), codigo}};
    return c;
}

void Executa(QSqlQuery& query, const Consulta& c)
{
    funcoes::Executa(query, c.sql, c.valores);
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

#include "exchange/planilhas/importacao.h"

#include "platform/decimal.h"
#include "platform/exception.h"
#include "products/cadastro.h"
#include "shell/funcoes_sql.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>

namespace exchange {

namespace {

enum class Tipo { Texto, Numero, Inteiro, Data };

struct Coluna {
    int planilha;        // 1-based column of the sheet
    const char* nome;    // column of the table
    Tipo tipo;
    int tamanho;         // text columns: the widest value
    bool maiusculas;
    bool aparar;
};

// The sheet's layout: the same order the export writes.
const Coluna kClientes[] = {
    {2, "nome", Tipo::Texto, 100, false, false},        {3, "fantasia", Tipo::Texto, 100, false, false},
    {4, "telefone", Tipo::Texto, 15, false, false},     {5, "rg", Tipo::Texto, 12, false, false},
    {6, "cpf", Tipo::Texto, 14, true, false},           {7, "cnpj", Tipo::Texto, 18, true, false},
    {8, "nascimento", Tipo::Data, 0, true, false},      {9, "ie", Tipo::Texto, 20, true, false},
    {10, "endereco", Tipo::Texto, 100, true, false},    {11, "numero", Tipo::Texto, 10, true, false},
    {12, "bairro", Tipo::Texto, 25, true, false},       {13, "cep", Tipo::Texto, 9, true, false},
    {16, "email", Tipo::Texto, 60, true, false},        {17, "obs", Tipo::Texto, 255, true, false},
};

const Coluna kProdutos[] = {
    {2, "nome", Tipo::Texto, 100, true, true},
    {3, "un", Tipo::Texto, 4, true, true},
    {4, "custo", Tipo::Numero, 0, false, false},
    {5, "ml", Tipo::Numero, 0, false, false},
    {6, "preco_vista", Tipo::Numero, 0, false, false},
    {7, "juros", Tipo::Numero, 0, false, false},
    {8, "preco_prazo", Tipo::Numero, 0, true, false},
    {9, "ponto_pedido", Tipo::Numero, 0, true, false},
    {11, "ultima_entrada", Tipo::Data, 0, true, false},
    {12, "ultima_saida", Tipo::Data, 0, true, false},
    {13, "grupo", Tipo::Texto, 50, true, false},
    {14, "subgrupo", Tipo::Texto, 50, true, false},
    {15, "classifica_origem", Tipo::Texto, 150, true, false},
    {16, "ncm", Tipo::Texto, 8, true, false},
    {17, "codigo_perfil_fiscal", Tipo::Inteiro, 0, true, false},
    {18, "codigo_perfil_fiscal_sat", Tipo::Inteiro, 0, true, false},
    {19, "cest", Tipo::Texto, 10, true, false},
    {20, "codigo_ean", Tipo::Texto, 13, true, false},
    {21, "codigo_fabricante", Tipo::Texto, 25, true, false},
    {22, "referencia1", Tipo::Texto, 25, true, false},
    {23, "referencia2", Tipo::Texto, 25, true, false},
    {24, "referencia3", Tipo::Texto, 25, true, false},
    {25, "referencia4", Tipo::Texto, 25, true, false},
};
constexpr int kColunaEstoque = 10;

// A failing row: its message is the row's line in the list.
class ErroLinha : public Exception {
public:
    using Exception::Exception;
};

// A number as typed in a Brazilian sheet ("1.234,50", "12,5", "12.5").
Decimal numero(const QString& texto, const char* coluna)
{
    QString t = texto.trimmed();
    t.remove(u' ');
    if (t.contains(u',')) {
        t.remove(u'.');
        t.replace(u',', u'.');
    }
    bool ok = false;
    const Decimal d = Decimal::fromString(t, &ok);
    if (!ok) throw ErroLinha(QStringLiteral("o valor \"%1\" da coluna %2 não é um número").arg(texto, QLatin1String(coluna)));
    return d;
}

QVariant valor(const Coluna& c, const QString& celula)
{
    QString t = celula;
    if (c.maiusculas) t = t.toUpper();
    if (c.aparar) t = t.trimmed();
    switch (c.tipo) {
    case Tipo::Texto:
        if (t.size() > c.tamanho)
            throw ErroLinha(QStringLiteral("a coluna %1 aceita até %2 caracteres (\"%3\" tem %4)")
                                .arg(QLatin1String(c.nome))
                                .arg(c.tamanho)
                                .arg(t.left(40))
                                .arg(t.size()));
        return t;
    case Tipo::Numero:
        if (t.trimmed().isEmpty()) return QVariant();
        return numero(t, c.nome).toString(5);
    case Tipo::Inteiro: {
        if (t.trimmed().isEmpty()) return QVariant();
        bool ok = false;
        const qint64 n = t.trimmed().toLongLong(&ok);
        if (!ok) throw ErroLinha(QStringLiteral("o valor \"%1\" da coluna %2 não é um número inteiro").arg(t, QLatin1String(c.nome)));
        return n;
    }
    case Tipo::Data: {
        const QString s = t.trimmed().left(10);
        if (s.isEmpty()) return QVariant();
        const QDate d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid()) throw ErroLinha(QStringLiteral("a data \"%1\" da coluna %2 não é válida (dd/mm/aaaa)").arg(t, QLatin1String(c.nome)));
        return d;
    }
    }
    return QVariant();
}

QString tipoSql(Tipo t)
{
    switch (t) {
    case Tipo::Numero:
        return QStringLiteral("NUMERIC");
    case Tipo::Inteiro:
        return QStringLiteral("BIGINT");
    case Tipo::Data:
        return QStringLiteral("DATE");
    case Tipo::Texto:
        break;
    }
    return QStringLiteral("TEXT");
}

void executar(QSqlDatabase db, const QString& sql, const funcoes::Parametros& p)
{
    QSqlQuery q(db);
    funcoes::Executa(q, sql, p);
}

// INSERT or UPDATE of the columns given, bound; the code is the key.
void gravar(QSqlDatabase db, const char* tabela, bool existe, const QVariant& codigo, const std::vector<std::pair<QString, QVariant>>& campos,
            const std::vector<QString>& tipos)
{
    funcoes::Parametros p{{QStringLiteral(":codigo"), codigo}};
    QStringList nomes, valores, pares;
    for (size_t i = 0; i < campos.size(); ++i) {
        const QString marcador = QStringLiteral(":p%1").arg(i);
        p.push_back({marcador, campos[i].second});
        const QString v = QStringLiteral("CAST(%1 AS %2)").arg(marcador, tipos[i]);
        nomes << campos[i].first;
        valores << v;
        pares << campos[i].first + QStringLiteral(" = ") + v;
    }
    if (existe)
        executar(db, QStringLiteral("UPDATE %1 SET %2 WHERE codigo = :codigo").arg(QLatin1String(tabela), pares.join(QStringLiteral(", "))), p);
    else
        executar(db, QStringLiteral("INSERT INTO %1 (codigo, %2) VALUES (:codigo, %3)")
                         .arg(QLatin1String(tabela), nomes.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))),
                 p);
}

// The row of the sheet's code, locked, on `q`. A code not found waits on the registry's numbering
// lock (`travar`) and is looked for again: the lock is taken while the row holds no record locked,
// so a posting that holds one of the sheet's records and then takes a new code never meets it
// crosswise, and a code another station wrote meanwhile is found.
bool linhaDoCodigo(QSqlQuery& q, const QString& sql, qint64 codigo, const std::function<void()>& travar)
{
    const auto procurar = [&] {
        funcoes::Executa(q, sql, {{QStringLiteral(":pCod"), codigo}});
        return q.next();
    };
    if (procurar()) return true;
    travar();
    return procurar();
}

// Each row in its own transaction; a failure rolls that row back and is listed.
template <class Linha>
ResultadoImportacao cadaLinha(QSqlDatabase db, const platform::LeitorPlanilha& planilha, const ProgressoImportacao& progresso, Linha linha)
{
    ResultadoImportacao r;
    const int ultima = planilha.UltimaLinha();
    for (int i = 2; i <= ultima; ++i) {
        if (progresso) progresso(i, ultima);
        const QString codigo = planilha.Celula(i, 1).trimmed();
        if (codigo.isEmpty()) {
            // a row without its code is not imported; one that holds anything else is counted, so the
            // user learns it was left out
            for (int c = 2; c <= 30; ++c)
                if (!planilha.Celula(i, c).trimmed().isEmpty()) {
                    r.semCodigo << i;
                    break;
                }
            continue;
        }
        try {
            if (!db.transaction()) throw Exception(db.lastError().text());
            linha(i, codigo);
            if (!db.commit()) throw Exception(db.lastError().text());
            ++r.gravadas;
        } catch (const std::exception& e) {
            db.rollback();
            // the server's refusal in the desk's words, on the row's one line
            QString motivo = funcoes::MensagemErroUsuario(e);
            motivo.replace(QStringLiteral("\r\r"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
            r.falhas << QStringLiteral("Linha %1: %2").arg(i).arg(motivo.trimmed());
        }
    }
    return r;
}

}  // namespace

QString ResultadoImportacao::Mensagem() const
{
    QString m;
    if (gravadas == 0)
        m = QStringLiteral("Nenhuma linha foi importada: 0 linha(s) gravada(s), %1 pulada(s) sem código, %2 recusada(s). "
                           "Confira se a planilha tem os títulos na linha 1 e o código na coluna 1%3.")
                .arg(semCodigo.size())
                .arg(falhas.size())
                .arg(falhas.isEmpty() ? QString() : QStringLiteral(", e veja as Mensagens Retornadas"));
    else if (falhas.isEmpty())
        m = QStringLiteral("Importação Efetuada com Sucesso! %1 linha(s) gravada(s), %2 pulada(s) sem código, 0 recusada(s).")
                .arg(gravadas)
                .arg(semCodigo.size());
    else
        m = QStringLiteral("Importação concluída com falhas: %1 linha(s) gravada(s), %2 não gravada(s) (veja as "
                           "Mensagens Retornadas), %3 pulada(s) sem código.")
                .arg(gravadas)
                .arg(falhas.size())
                .arg(semCodigo.size());
    if (!semCodigo.isEmpty()) {
        QStringList n;
        for (int l : semCodigo) n << QString::number(l);
        m += QStringLiteral("\r%1 linha(s) sem código na coluna 1 não foram importadas (linhas %2).").arg(semCodigo.size()).arg(n.join(QStringLiteral(", ")));
    }
    return m;
}

ResultadoImportacao ImportarClientes(QSqlDatabase db, const platform::LeitorPlanilha& planilha, const ProgressoImportacao& progresso)
{
    return cadaLinha(db, planilha, progresso, [&](int i, const QString& codigo) {
        bool ok = false;
        const qint64 lido = codigo.toLongLong(&ok);
        if (!ok) throw ErroLinha(QStringLiteral("o código \"%1\" não é um número").arg(codigo));
        // The row keeps the sheet's code, new or not: the same sheet imported again updates the
        // customers it made. Under the registry's numbering lock when new, so two stations importing
        // one code at once write it once (the later row winning) and a station taking the next code
        // waits.
        QSqlQuery q(db);
        const bool existe = linhaDoCodigo(q, QStringLiteral("SELECT codigo FROM clientes WHERE codigo = :pCod FOR UPDATE"), lido,
                                          [&] { funcoes::TravarCodigosTabela(QStringLiteral("clientes"), db); });
        const qint64 cod = lido;
        std::vector<std::pair<QString, QVariant>> campos;
        std::vector<QString> tipos;
        for (const Coluna& c : kClientes) {
            campos.push_back({QString::fromLatin1(c.nome), valor(c, planilha.Celula(i, c.planilha))});
            tipos.push_back(tipoSql(c.tipo));
        }
        const QString cidade = planilha.Celula(i, 14).toUpper();
        funcoes::Executa(q, QStringLiteral("SELECT codigo_cidade, codigo_estado FROM cidades WHERE nome_cidade = :pNome LIMIT 1"),
                         {{QStringLiteral(":pNome"), cidade.trimmed()}});
        if (q.next()) {
            campos.push_back({QStringLiteral("codigo_cidade"), q.value(0).toString()});
            tipos.push_back(QStringLiteral("TEXT"));
            campos.push_back({QStringLiteral("nome_cidade"), cidade.left(100)});
            tipos.push_back(QStringLiteral("TEXT"));
            campos.push_back({QStringLiteral("codigo_estado"), q.value(1)});
            tipos.push_back(QStringLiteral("INTEGER"));
            campos.push_back({QStringLiteral("nome_estado"), valor({15, "nome_estado", Tipo::Texto, 2, true, false}, planilha.Celula(i, 15))});
            tipos.push_back(QStringLiteral("TEXT"));
        }
        QString documento = planilha.Celula(i, 7);
        for (QChar ch : {QChar(u'.'), QChar(u'-'), QChar(u'/'), QChar(u'\\')}) documento.remove(ch);
        campos.push_back({QStringLiteral("pessoa"), documento.size() >= 14 ? QStringLiteral("J") : QStringLiteral("F")});
        tipos.push_back(QStringLiteral("TEXT"));
        gravar(db, "clientes", existe, cod, campos, tipos);
    });
}

ResultadoImportacao ImportarProdutos(QSqlDatabase db, const platform::LeitorPlanilha& planilha, const UFuncoesProdutos::Sessao& sessao,
                                     const ProgressoImportacao& progresso)
{
    UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
    UFuncoesProdutos::ServicoEstoque estoque(db, sessao);
    return cadaLinha(db, planilha, progresso, [&](int i, const QString& codigo) {
        bool ok = false;
        const qint64 cod = codigo.toLongLong(&ok);
        if (!ok) throw ErroLinha(QStringLiteral("o código \"%1\" não é um número").arg(codigo));
        QSqlQuery q(db);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // a code the registry is taking for a new product on another station meanwhile is found
        // saved, and updated, instead of failing as repeated
        const bool existe =
            linhaDoCodigo(q, QStringLiteral("SELECT COALESCE(estoque, 0) FROM produtos WHERE codigo = :pCod AND ativo = true FOR UPDATE"),
                          cod, [&] { cadastro::TravarCodigosProduto(db); });
        if (!existe) {
            // the code of a product made inactive is taken: the row is not that product
            funcoes::Executa(q, QStringLiteral("SELECT nome FROM produtos WHERE codigo = :pCod"), {{QStringLiteral(":pCod"), cod}});
            if (q.next())
                throw ErroLinha(QStringLiteral("o código %1 é de um produto inativo do cadastro (%2): reative-o no cadastro de "
                                               "produtos ou dê outro código à linha")
                                    .arg(cod)
                                    .arg(q.value(0).toString().trimmed()));
        }
        const Decimal visto = existe ? Decimal::fromString(q.value(0).toString()) : Decimal();
        std::vector<std::pair<QString, QVariant>> campos;
        std::vector<QString> tipos;
        for (const Coluna& c : kProdutos) {
            campos.push_back({QString::fromLatin1(c.nome), valor(c, planilha.Celula(i, c.planilha))});
            tipos.push_back(tipoSql(c.tipo));
        }
        gravar(db, "produtos", existe, cod, campos, tipos);
        // the stock through the service, so the change has its history row
        const QString texto = planilha.Celula(i, kColunaEstoque);
        if (!texto.trimmed().isEmpty()) {
            const Decimal novo = numero(texto, "estoque");
            if (novo != visto) estoque.Definir(cod, visto, novo, QStringLiteral("Importação de Planilha"));
        }
    });
}

}  // namespace exchange

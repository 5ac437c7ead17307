#include "exchange/sintegra/geracao/geracao_sintegra.h"

#include "platform/exception.h"
#include "platform/pg/pgdireto.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>

#include <charconv>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace exchange {

using sintegra::RIDOzSintegra;

namespace {

QString sem(QString s, const char* caracteres)
{
    for (const char* c = caracteres; *c; ++c) s.remove(QLatin1Char(*c));
    return s;
}

QString campo(const QVariantMap& m, const char* coluna)
{
    const QString chave = QString::fromLatin1(coluna);
    auto it = m.constFind(chave);
    if (it == m.constEnd()) {
        // the row's columns may come in any case
        for (auto i = m.constBegin(); i != m.constEnd(); ++i)
            if (i.key().compare(chave, Qt::CaseInsensitive) == 0) return i.value().toString();
        return QString();
    }
    return it.value().toString();
}

// The document's total split over its groups by the weight of each (its items' value), to the cent,
// the last group taking what the rounding left, so that the groups add up to the document.
std::vector<Decimal> repartir(Decimal total, const std::vector<Decimal>& pesos)
{
    std::vector<Decimal> r(pesos.size());
    Decimal soma;
    for (Decimal p : pesos) soma += p;
    Decimal dado;
    for (size_t i = 0; i + 1 < pesos.size(); ++i) {
        r[i] = soma.isZero() ? Decimal() : (total * pesos[i] / soma).roundTo(2);
        dado += r[i];
    }
    if (!r.empty()) r.back() = total - dado;
    return r;
}

const QString kEntradas = QStringLiteral("SELECT e.numero, e.emissao, e.documento, f.cnpj, f.inscricao, f.estado, e.serie, e.modelo, "
                   "e.total, i.cfop, COALESCE(i.icms, 0), SUM(COALESCE(i.base_icms, 0)), "
                   "SUM(COALESCE(i.valor_icms, 0)), SUM(COALESCE(i.custo_total, 0)) "
                   "FROM entrad1 e JOIN fornecedores f ON f.codigo = e.codigo_fornecedor "
                   "JOIN entrad2 i ON i.numero = e.numero WHERE e.emissao BETWEEN :de AND :ate "
                   "GROUP BY e.numero, e.emissao, e.documento, f.cnpj, f.inscricao, f.estado, e.serie, "
                   "e.modelo, e.total, i.cfop, COALESCE(i.icms, 0) "
                   "ORDER BY e.emissao, e.documento, e.numero, i.cfop, 11");

const QString kSaidas = QStringLiteral("SELECT n.numero, n.emissao, CASE WHEN c.pessoa = 'F' THEN c.cpf ELSE c.cnpj END, "
                   "c.contribuinte_icms, c.ie, c.nome_estado, n.serie, n.modelo, n.valor_nota, i.cfop, "
                   "COALESCE(i.icms, 0), SUM(COALESCE(i.base_icms, 0)), SUM(COALESCE(i.valor_icms, 0)), "
                   "SUM(COALESCE(i.valor_total, 0)), n.status "
                   "FROM nota1 n JOIN clientes c ON c.codigo = n.codigo_cliente "
                   "JOIN nota2 i ON i.numero = n.numero "
                   "WHERE n.emissao BETWEEN :de AND :ate AND n.cstat = 100 "
                   "GROUP BY n.numero, n.emissao, c.pessoa, c.cpf, c.cnpj, c.contribuinte_icms, c.ie, "
                   "c.nome_estado, n.serie, n.modelo, n.valor_nota, i.cfop, COALESCE(i.icms, 0), n.status "
                   "ORDER BY n.emissao, n.numero, i.cfop, 11");

// The items of both kinds of document share one row shape: party, model, series, number, CFOP, CST,
// product, description, quantity, value, discount, ICMS base, ST base, IPI, rate, unit, bar code,
// the product's NCM and the key that numbers the items of one document.
const QString kItens = QStringLiteral("SELECT CASE WHEN c.pessoa = 'F' THEN c.cpf ELSE c.cnpj END, n.modelo, n.serie, n.numero, "
                   "i.cfop, i.cst_icms, i.codigo_produto, i.nome_produto, i.qtd, i.valor_total, i.desconto, "
                   "i.base_icms, i.base_subs, i.valor_ipi, i.icms, i.un, p.codigo_ean, p.ncm, n.numero "
                   "FROM nota1 n JOIN clientes c ON c.codigo = n.codigo_cliente "
                   "JOIN nota2 i ON i.numero = n.numero JOIN produtos p ON p.codigo = i.codigo_produto "
                   "WHERE n.emissao BETWEEN :de AND :ate AND n.cstat = 100 "
                   "ORDER BY n.emissao, n.numero, i.pk");

// Purchases on a model 01 or 55 invoice carry their items in the file as the sales do.
const QString kItensEntradas = QStringLiteral("SELECT f.cnpj, e.modelo, e.serie, e.documento, "
                   "i.cfop, i.cst_icms, i.codigo_produto, COALESCE(NULLIF(TRIM(i.nome_produto), ''), p.nome), i.qtd, "
                   "i.custo_total, i.desconto, i.base_icms, i.base_subs, i.valor_ipi, COALESCE(i.icms, 0), "
                   "COALESCE(NULLIF(TRIM(i.un), ''), p.un), p.codigo_ean, p.ncm, e.numero "
                   "FROM entrad1 e JOIN fornecedores f ON f.codigo = e.codigo_fornecedor "
                   "JOIN entrad2 i ON i.numero = e.numero LEFT JOIN produtos p ON p.codigo = i.codigo_produto "
                   "WHERE e.emissao BETWEEN :de AND :ate AND TRIM(e.modelo) IN ('1', '01', '55') "
                   "ORDER BY e.emissao, e.documento, e.numero, i.pk");

const QString kEmitente = QStringLiteral("SELECT * FROM parametros_nota WHERE estacao = :pEst ORDER BY loja LIMIT 1");

const QString kNfce = QStringLiteral("SELECT emissao, MIN(numero_cfe), MAX(numero_cfe), "
                   "COALESCE(SUM(total) FILTER (WHERE COALESCE(xml_cancelado, '') = ''), 0) "
                   "FROM vendas1 WHERE np = 'N' AND numero_cfe > 0 AND emissao BETWEEN :de AND :ate "
                   "GROUP BY emissao ORDER BY emissao");

// A record goes to the file at once when it is being written, else to its list.
void guardar(RIDOzSintegra& s, const sintegra::TRegistro50& r)
{
    if (s.Aberto()) s.Escreve(r);
    else s.Registros50.Add(r);
}
void guardar(RIDOzSintegra& s, const sintegra::TRegistro54& r)
{
    if (s.Aberto()) s.Escreve(r);
    else s.Registros54.Add(r);
}
void guardar(RIDOzSintegra& s, const sintegra::TRegistro61& r)
{
    if (s.Aberto()) s.Escreve(r);
    else s.Registros61.Add(r);
}

// The period's rows of one statement as the server sends them, one at a time, each value read from
// its bytes in place: what the SQL layer's values would give (texts, exact decimals, whole numbers,
// dates), without a value object per column and row. A column's text equal to the one of the row
// before is that same string, shared: a document's party, model and series repeat on its items.
class Linhas {
public:
    Linhas(QSqlDatabase db, const QString& sql, const OpcoesSintegra& o) : fluxo_(abrir(db, sql, o)) {}

    bool proxima()
    {
        if (!fluxo_->Proxima()) return false;
        fluxo_->Linha(valores_);
        if (anteriores_.size() < valores_.size()) anteriores_.resize(valores_.size());
        return true;
    }
    QString texto(int c)
    {
        const auto [p, n] = valores_[size_t(c)];
        if (n < 0) return QString();
        Anterior& a = anteriores_[size_t(c)];
        if (!a.valido || a.bytes.size() != size_t(n) || std::memcmp(a.bytes.data(), p, size_t(n)) != 0) {
            a.bytes.assign(p, size_t(n));
            a.texto = QString::fromUtf8(p, n);
            a.valido = true;
        }
        return a.texto;
    }
    // Zero for a null, as the exact text the server sends for numeric.
    Decimal decimal(int c) const
    {
        const auto [p, n] = valores_[size_t(c)];
        if (n < 0) return Decimal();
        char16_t b[64];
        if (n > int(std::size(b))) return Decimal::fromString(QString::fromUtf8(p, n));
        for (int i = 0; i < n; ++i) {
            if (static_cast<unsigned char>(p[i]) >= 0x80) return Decimal::fromString(QString::fromUtf8(p, n));
            b[i] = char16_t(p[i]);
        }
        return Decimal::fromString(QStringView(b, n));
    }
    // Zero for a null or what is not a whole number.
    qint64 inteiro(int c) const
    {
        const auto [p, n] = valores_[size_t(c)];
        if (n <= 0) return 0;
        qint64 v = 0;
        const auto [fim, erro] = std::from_chars(p, p + n, v);
        return erro == std::errc() && fim == p + n ? v : 0;
    }
    QDate data(int c) const
    {
        const auto [p, n] = valores_[size_t(c)];
        if (n < 0) return QDate();
        return QDate::fromString(QString::fromLatin1(p, n), Qt::ISODate);
    }

private:
    static std::unique_ptr<pgdireto::Fluxo> abrir(QSqlDatabase db, const QString& sql, const OpcoesSintegra& o)
    {
        const auto [texto, valores] =
            pgdireto::ParaPosicionais(sql, {{QStringLiteral(":de"), o.de}, {QStringLiteral(":ate"), o.ate}});
        return std::make_unique<pgdireto::Fluxo>(db, std::vector<pgdireto::Fluxo::Instrucao>{}, texto, valores);
    }
    struct Anterior {
        std::string bytes;
        QString texto;
        bool valido = false;
    };
    std::unique_ptr<pgdireto::Fluxo> fluxo_;
    std::vector<std::pair<const char*, int>> valores_;
    std::vector<Anterior> anteriores_;
};

void registro10e11(const QVariantMap& e, const OpcoesSintegra& o, RIDOzSintegra& s, QStringList& erros)
{
    sintegra::TRegistro10& r = s.Registro10;
    r.CNPJ = sem(campo(e, "emitente_cnpj"), "./-");
    r.Inscricao = sem(campo(e, "emitente_ie"), "-.");
    r.RazaoSocial = campo(e, "emitente_razaosocial");
    r.Cidade = campo(e, "emitente_cidade");
    r.Estado = campo(e, "emitente_uf");
    r.Telefone = sem(campo(e, "emitente_telefone"), "()-");
    r.DataInicial = o.de;
    r.DataFinal = o.ate;
    r.CodigoConvenio = QStringLiteral("3");
    r.NaturezaInformacoes = QStringLiteral("3");
    r.FinalidadeArquivo = o.retificacao ? QStringLiteral("2") : QStringLiteral("1");

    sintegra::TRegistro11& a = s.Registro11;
    a = sintegra::TRegistro11();
    a.Endereco = campo(e, "emitente_logradouro");
    a.Numero = campo(e, "emitente_numero");
    a.Bairro = campo(e, "emitente_bairro");
    a.Cep = sem(campo(e, "emitente_cep"), ".-");
    a.Responsavel = campo(e, "responsavel");
    a.Telefone = sem(campo(e, "emitente_telefone"), "()-");
    if (a.Telefone.trimmed().isEmpty())
        erros << QStringLiteral("Telefone do Emitente não informado: Ir no menu Configurações->Parametros Gerais e informar");
    if (a.Responsavel.trimmed().isEmpty())
        erros << QStringLiteral("Responsavel não informado: Ir no menu Configurações->Parametros Gerais e informar");
}

// A file without the company's identity is refused by the authority's validator and, worse, would be
// delivered under nobody's name: say which field to fill instead.
void conferirEmitente(const sintegra::TRegistro10& r)
{
    const auto vazio = [](const QString& v) {
        const QString t = v.trimmed();
        return t.isEmpty() || t.count(QLatin1Char('0')) == t.size();
    };
    const QString onde = QStringLiteral(": Ir no menu Configurações->Parametros Gerais e informar");
    if (vazio(r.CNPJ)) throw Exception(QStringLiteral("CNPJ do Emitente não informado") + onde);
    if (r.Inscricao.trimmed().isEmpty()) throw Exception(QStringLiteral("Inscrição Estadual do Emitente não informada") + onde);
    if (r.Estado.trimmed().isEmpty()) throw Exception(QStringLiteral("UF do Emitente não informada") + onde);
}

// One row per document, CFOP and rate, in document order; the document's own values repeated.
struct Grupo {
    qint64 documento = 0;
    sintegra::TRegistro50 r;
    Decimal peso;  // the value of the group's items
    Decimal total;
};

void fecharDocumento(std::vector<Grupo>& grupos, bool saida, RIDOzSintegra& s)
{
    if (grupos.empty()) return;
    std::vector<Decimal> pesos;
    for (const Grupo& g : grupos) pesos.push_back(g.peso);
    const std::vector<Decimal> partes = repartir(grupos.front().total, pesos);
    for (size_t i = 0; i < grupos.size(); ++i) {
        sintegra::TRegistro50& r = grupos[i].r;
        r.ValorContabil = partes[i];
        if (saida) {
            // the rule of the shop's files: the CFOP text looked up in "40|400"
            if (QStringLiteral("40|400").contains(r.Cfop)) r.Isentas = partes[i];
            else r.Outras = partes[i];
        }
        guardar(s, r);
    }
    grupos.clear();
}

void registros50Entradas(QSqlDatabase db, const OpcoesSintegra& o, RIDOzSintegra& s, QStringList& erros)
{
    Linhas q(db, kEntradas, o);
    std::vector<Grupo> grupos;
    while (q.proxima()) {
        const qint64 numero = q.inteiro(0);
        if (!grupos.empty() && grupos.front().documento != numero) fecharDocumento(grupos, false, s);
        Grupo g;
        g.documento = numero;
        sintegra::TRegistro50& r = g.r;
        const QString documento = q.texto(2);
        r.CPFCNPJ = sem(q.texto(3), "-./\\").trimmed();
        r.Inscricao = sem(q.texto(4), "-./\\").trimmed();
        r.DataDocumento = q.data(1);
        r.UF = q.texto(5);
        r.Serie = q.texto(6);
        r.Modelo = q.texto(7);
        r.Numero = documento;
        r.Cfop = q.texto(9);
        r.EmissorDocumento = QStringLiteral("T");
        r.Aliquota = q.decimal(10);
        r.BasedeCalculo = q.decimal(11);
        r.Icms = q.decimal(12);
        r.Situacao = QStringLiteral("N");
        g.peso = q.decimal(13);
        g.total = q.decimal(8);
        if (grupos.empty()) {
            if (r.CPFCNPJ.isEmpty())
                erros << QStringLiteral("Registro50: nota Entrada  nº:") + documento + QStringLiteral("ERRO: CNPJ  NÃO infoRMADO");
            if (r.Inscricao.isEmpty())
                erros << QStringLiteral("Registro50: nota Entrada  nº:") + documento + QStringLiteral("ERRO: IE  NÃO infoRMADO");
        }
        grupos.push_back(std::move(g));
    }
    fecharDocumento(grupos, false, s);
}

void registros50Saidas(QSqlDatabase db, const OpcoesSintegra& o, RIDOzSintegra& s, QStringList& erros)
{
    Linhas q(db, kSaidas, o);
    std::vector<Grupo> grupos;
    while (q.proxima()) {
        const qint64 numero = q.inteiro(0);
        if (!grupos.empty() && grupos.front().documento != numero) fecharDocumento(grupos, true, s);
        Grupo g;
        g.documento = numero;
        sintegra::TRegistro50& r = g.r;
        const bool contribuinte = q.inteiro(3) == 1;
        r.CPFCNPJ = sem(q.texto(2), "-./\\").trimmed();
        r.Inscricao = contribuinte ? sem(q.texto(4), ".-/\\").trimmed() : QStringLiteral("ISENTO");
        r.DataDocumento = q.data(1);
        r.UF = q.texto(5);
        r.Serie = q.texto(6);
        r.Modelo = q.texto(7);
        r.Numero = q.texto(0);
        r.Cfop = q.texto(9);
        r.EmissorDocumento = QStringLiteral("P");
        r.Aliquota = q.decimal(10);
        r.BasedeCalculo = q.decimal(11);
        r.Icms = q.decimal(12);
        r.Situacao = q.texto(14) == QLatin1String("Autorizado o uso da NF-e") ? QStringLiteral("N") : QStringLiteral("S");
        g.peso = q.decimal(13);
        g.total = q.decimal(8);
        if (grupos.empty()) {
            if (r.CPFCNPJ.isEmpty())
                erros << QStringLiteral("Registro50: nota Saída  nº:") + r.Numero + QStringLiteral("ERRO: CNPJ  NÃO infoRMADO");
            if (contribuinte && r.Inscricao.isEmpty())
                erros << QStringLiteral("Registro50: nota Saída  nº:") + r.Numero + QStringLiteral("ERRO: IE  NÃO infoRMADO");
        }
        grupos.push_back(std::move(g));
    }
    fecharDocumento(grupos, true, s);
}

void registros54(QSqlDatabase db, const QString& sql, const OpcoesSintegra& o, RIDOzSintegra& s, QStringList& erros)
{
    Linhas q(db, sql, o);
    qint64 anterior = -1;
    int item = 0;
    while (q.proxima()) {
        const qint64 documento = q.inteiro(18);
        item = documento == anterior ? item + 1 : 1;
        anterior = documento;
        sintegra::TRegistro54 r;
        r.CPFCNPJ = q.texto(0);
        r.Modelo = q.texto(1).trimmed();
        r.Serie = q.texto(2);
        r.Numero = q.texto(3);
        r.CFOP = q.texto(4);
        r.CST = q.texto(5);
        r.NumeroItem = item;
        r.Codigo = q.texto(6);
        r.Descricao = q.texto(7);
        // the quantity as sold, in the field's three decimals
        r.Quantidade = q.decimal(8);
        r.Valor = q.decimal(9);
        r.ValorDescontoDespesa = q.decimal(10);
        r.BasedeCalculo = q.decimal(11);
        r.BaseST = q.decimal(12);
        r.ValorIpi = q.decimal(13);
        r.Aliquota = q.decimal(14);
        guardar(s, r);

        // each product once, the first of its items giving its values: the rest of the period's
        // items of a product already listed build nothing
        if (s.Registros75.GetRegistroExiste(r.Codigo) < 0) {
            const QString ncm = sem(q.texto(17), ". -").trimmed();
            sintegra::TRegistro75 p;
            p.Codigo = r.Codigo;
            p.NCM = ncm;
            p.AliquotaICMS = r.Aliquota;
            p.DataInicial = s.Registro10.DataInicial;
            p.DataFinal = s.Registro10.DataFinal;
            p.Descricao = r.Descricao;
            p.Unidade = q.texto(15);
            s.Registros75.Add(p);
            if (ncm.isEmpty()) erros << QStringLiteral("Registro75: produto nº:") + r.Codigo + QStringLiteral("ERRO: NCM  NÃO infoRMADO");
        }

        const qint64 codigo = q.inteiro(6);
        if (s.Registros88Ean.GetRegistroExiste(codigo) >= 0) continue;
        const QString ean = q.texto(16).trimmed();
        QString barras;
        if (r.Codigo.size() == 13) barras = r.Codigo;
        else if (!ean.isEmpty() && ean != QLatin1String("SEM GTIN")) barras = ean;
        if (!barras.isEmpty()) {
            sintegra::TRegistro88Ean b;
            b.VersaoEan = sintegra::TVersaoEan::ean13;
            b.Codigo = codigo;
            b.Descricao = r.Descricao;
            b.Unidade = q.texto(15);
            b.CodigoBarras = barras;
            s.Registros88Ean.Add(b);
        }
    }
}

// One 61 per day of NFC-e: the day's first and last number and the sum of its sales not cancelled.
void registros61(QSqlDatabase db, const OpcoesSintegra& o, RIDOzSintegra& s)
{
    Linhas q(db, kNfce, o);
    while (q.proxima()) {
        sintegra::TRegistro61 r;
        r.Emissao = q.data(0);
        r.Modelo = QStringLiteral("65");
        r.Serie = QStringLiteral("1");
        r.NumOrdemInicial = int(q.inteiro(1));
        r.NumOrdemFinal = int(q.inteiro(2));
        r.Valor = q.decimal(3);
        r.Isentas = r.Valor;
        guardar(s, r);
    }
}

}  // namespace

QStringList ConsultasSintegra(const OpcoesSintegra& o)
{
    QStringList r;
    if (o.entradas) r << kEntradas;
    if (o.saidas) r << kSaidas;
    if (o.produtos) r << kItensEntradas << kItens;
    r << kNfce;
    return r;
}

QVariantMap LerEmitenteSintegra(QSqlDatabase db, int estacao)
{
    QSqlQuery q(db);
    funcoes::Executa(q, kEmitente, {{QStringLiteral(":pEst"), estacao}});
    QVariantMap m;
    if (q.next()) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) m.insert(r.fieldName(i), r.value(i));
    }
    return m;
}

QString PastaSintegra()
{
    return QDir(platform::dataDir()).filePath(QStringLiteral("Sintegra"));
}

QString NomeArquivoSintegra(const QDate& dia)
{
    return QStringLiteral("ArquivoSintegra_") + dia.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".txt");
}

namespace {

// The records in the file's order; `abrir` (when given) opens the file once the emitter is known
// good, so that the rows then go to it as they are read.
void preencher(QSqlDatabase db, const QVariantMap& emitente, const OpcoesSintegra& o, RIDOzSintegra& s,
               QStringList& erros, const std::function<void()>& abrir)
{
    if (!o.de.isValid()) throw Exception(QStringLiteral("Favor informe a data inicial"));
    if (!o.ate.isValid()) throw Exception(QStringLiteral("Favor informe a data final"));
    // a run that failed before writing must not leave its records to the next
    s.LimparRegistros();
    s.VersaoValidador = o.versao;
    s.Informa88EAN = true;
    s.Informa88SME = s.Informa88SMS = s.Informa88C = s.InformaSapiMG = false;
    registro10e11(emitente, o, s, erros);
    conferirEmitente(s.Registro10);
    if (abrir) abrir();
    // one picture of the period: an invoice authorised or a purchase posted while the file is made
    // is in its 50 and its items alike or in neither
    const pgdireto::LeituraUnica foto(db);
    if (o.entradas) registros50Entradas(db, o, s, erros);
    if (o.saidas) registros50Saidas(db, o, s, erros);
    if (o.produtos) {
        registros54(db, kItensEntradas, o, s, erros);
        registros54(db, kItens, o, s, erros);
    }
    registros61(db, o, s);
}

}  // namespace

void PreencherSintegra(QSqlDatabase db, const QVariantMap& emitente, const OpcoesSintegra& o, RIDOzSintegra& s,
                       QStringList& erros)
{
    preencher(db, emitente, o, s, erros, {});
}

QString GerarSintegra(QSqlDatabase db, const QVariantMap& emitente, const OpcoesSintegra& o, QStringList& erros)
{
    // the period's rows go to the file as they are read: only the products (75, 88EAN) are held
    RIDOzSintegra s;
    preencher(db, emitente, o, s, erros, [&] {
        const QString pasta = o.pasta.isEmpty() ? PastaSintegra() : o.pasta;
        if (!QDir().mkpath(pasta)) throw Exception(QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta));
        s.FileName = QDir(pasta).filePath(NomeArquivoSintegra(o.hoje.isValid() ? o.hoje : QDate::currentDate()));
        s.AbreArquivo();
    });
    s.GeraArquivo();
    return s.FileName;
}

}  // namespace exchange

#include "exchange/sintegra/geracao/geracao_sintegra.h"

#include "platform/exception.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>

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

Decimal dec(const QVariant& v)
{
    return v.isNull() ? Decimal() : Decimal::fromString(v.toString());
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

funcoes::Parametros periodo(const OpcoesSintegra& o)
{
    return {{QStringLiteral(":de"), o.de}, {QStringLiteral(":ate"), o.ate}};
}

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
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, kEntradas, periodo(o));
    std::vector<Grupo> grupos;
    while (q.next()) {
        const qint64 numero = q.value(0).toLongLong();
        if (!grupos.empty() && grupos.front().documento != numero) fecharDocumento(grupos, false, s);
        Grupo g;
        g.documento = numero;
        sintegra::TRegistro50& r = g.r;
        const QString documento = q.value(2).toString();
        r.CPFCNPJ = sem(q.value(3).toString(), "-./\\").trimmed();
        r.Inscricao = sem(q.value(4).toString(), "-./\\").trimmed();
        r.DataDocumento = q.value(1).toDate();
        r.UF = q.value(5).toString();
        r.Serie = q.value(6).toString();
        r.Modelo = q.value(7).toString();
        r.Numero = documento;
        r.Cfop = q.value(9).toString();
        r.EmissorDocumento = QStringLiteral("T");
        r.Aliquota = dec(q.value(10));
        r.BasedeCalculo = dec(q.value(11));
        r.Icms = dec(q.value(12));
        r.Situacao = QStringLiteral("N");
        g.peso = dec(q.value(13));
        g.total = dec(q.value(8));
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
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, kSaidas, periodo(o));
    std::vector<Grupo> grupos;
    while (q.next()) {
        const qint64 numero = q.value(0).toLongLong();
        if (!grupos.empty() && grupos.front().documento != numero) fecharDocumento(grupos, true, s);
        Grupo g;
        g.documento = numero;
        sintegra::TRegistro50& r = g.r;
        const bool contribuinte = q.value(3).toInt() == 1;
        r.CPFCNPJ = sem(q.value(2).toString(), "-./\\").trimmed();
        r.Inscricao = contribuinte ? sem(q.value(4).toString(), ".-/\\").trimmed() : QStringLiteral("ISENTO");
        r.DataDocumento = q.value(1).toDate();
        r.UF = q.value(5).toString();
        r.Serie = q.value(6).toString();
        r.Modelo = q.value(7).toString();
        r.Numero = q.value(0).toString();
        r.Cfop = q.value(9).toString();
        r.EmissorDocumento = QStringLiteral("P");
        r.Aliquota = dec(q.value(10));
        r.BasedeCalculo = dec(q.value(11));
        r.Icms = dec(q.value(12));
        r.Situacao = q.value(14).toString() == QLatin1String("Autorizado o uso da NF-e") ? QStringLiteral("N") : QStringLiteral("S");
        g.peso = dec(q.value(13));
        g.total = dec(q.value(8));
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
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, sql, periodo(o));
    qint64 anterior = -1;
    int item = 0;
    while (q.next()) {
        const qint64 documento = q.value(18).toLongLong();
        item = documento == anterior ? item + 1 : 1;
        anterior = documento;
        sintegra::TRegistro54 r;
        r.CPFCNPJ = q.value(0).toString();
        r.Modelo = q.value(1).toString().trimmed();
        r.Serie = q.value(2).toString();
        r.Numero = q.value(3).toString();
        r.CFOP = q.value(4).toString();
        r.CST = q.value(5).toString();
        r.NumeroItem = item;
        r.Codigo = q.value(6).toString();
        r.Descricao = q.value(7).toString();
        // the quantity as sold, in the field's three decimals
        r.Quantidade = dec(q.value(8));
        r.Valor = dec(q.value(9));
        r.ValorDescontoDespesa = dec(q.value(10));
        r.BasedeCalculo = dec(q.value(11));
        r.BaseST = dec(q.value(12));
        r.ValorIpi = dec(q.value(13));
        r.Aliquota = dec(q.value(14));
        const QString unidade = q.value(15).toString();
        const QString ean = q.value(16).toString().trimmed();
        const QString ncm = sem(q.value(17).toString(), ". -").trimmed();
        guardar(s, r);

        sintegra::TRegistro75 p;
        p.Codigo = r.Codigo;
        p.NCM = ncm;
        p.AliquotaICMS = r.Aliquota;
        p.DataInicial = s.Registro10.DataInicial;
        p.DataFinal = s.Registro10.DataFinal;
        p.Descricao = r.Descricao;
        p.Unidade = unidade;
        const int antes = s.Registros75.Count();
        s.Registros75.Add(p);
        if (s.Registros75.Count() > antes && ncm.isEmpty())
            erros << QStringLiteral("Registro75: produto nº:") + r.Codigo + QStringLiteral("ERRO: NCM  NÃO infoRMADO");

        QString barras;
        if (r.Codigo.size() == 13) barras = r.Codigo;
        else if (!ean.isEmpty() && ean != QLatin1String("SEM GTIN")) barras = ean;
        if (!barras.isEmpty()) {
            sintegra::TRegistro88Ean b;
            b.VersaoEan = sintegra::TVersaoEan::ean13;
            b.Codigo = q.value(6).toLongLong();
            b.Descricao = r.Descricao;
            b.Unidade = unidade;
            b.CodigoBarras = barras;
            s.Registros88Ean.Add(b);
        }
    }
}

// One 61 per day of NFC-e: the day's first and last number and the sum of its sales not cancelled.
void registros61(QSqlDatabase db, const OpcoesSintegra& o, RIDOzSintegra& s)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, kNfce, periodo(o));
    while (q.next()) {
        sintegra::TRegistro61 r;
        r.Emissao = q.value(0).toDate();
        r.Modelo = QStringLiteral("65");
        r.Serie = QStringLiteral("1");
        r.NumOrdemInicial = q.value(1).toInt();
        r.NumOrdemFinal = q.value(2).toInt();
        r.Valor = dec(q.value(3));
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

/*
 * Gathers the XML of a period's fiscal documents into folders and, when sending, into a zip that
 * is mailed. For each kind of document a query lists the rows and a plan of rules says which file
 * a row gives, under what name and from which column; escrever walks the one through the other.
 * Apart from {tag}, which is the period's text, the names in braces must be columns of the list,
 * so the two change together. The sends share an order: write, stop when there were no rows, close
 * the zip, dispatch. ResultadoEnvio tells how far they got.
 */
#include "invoicing/envioxml/envio_xml.h"

#include "invoicing/nfe/situacao_nota.h"
#include "platform/exception.h"
#include "platform/report/paginas.h"
#include "platform/report/pintor.h"
#include "reports/declaracao.h"
#include "reports/vendas/declaracoes_vendas.h"
#include "shell/email/enviaemail.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace envioxml {

using UFuncoesGerais::CondicaoXml;
using UFuncoesGerais::EscritaXml;
using UFuncoesGerais::PlanoArquivosXml;
using UFuncoesGerais::RegraArquivoXml;

namespace {

// The report is declared and looked for under this same key, which is how RegistrarRelatorioNFCe
// knows that it is already there.
const QString kClasseRelatorioNFCe = QStringLiteral("TFrmEnviaXmlsNFCe.Relatorio");

CondicaoXml igual(const char* coluna, const char* valor) { return {QLatin1String(coluna), CondicaoXml::Igual, QLatin1String(valor)}; }
CondicaoXml diferente(const char* coluna, const char* valor)
{
    return {QLatin1String(coluna), CondicaoXml::Diferente, QLatin1String(valor)};
}
// conteudo is the name of the column with the XML, not the XML itself. origem stays null except in
// PlanoEnvioNFe, which gives a folder of the component there.
RegraArquivoXml regra(std::vector<CondicaoXml> quando, const QString& pasta, const QString& nome, const char* conteudo,
                      bool cancelada = false, const QString& origem = {})
{
    RegraArquivoXml r;
    r.quando = std::move(quando);
    r.pasta = pasta;
    r.nome = nome;
    r.conteudo = QLatin1String(conteudo);
    r.cancelada = cancelada;
    r.origem = origem;
    return r;
}

// Just a length test on the trimmed text: "ab" is refused and "a@b" passes.
bool destinatariosValidos(const QString& d) { return d.trimmed().size() > 2; }

QString textoAusentes(const EscritaXml& e)
{
    // One heading serves the whole list and follows the first missing file, so a mixed list that
    // begins with a cancelled note gets the cancelled heading.
    QString t = (e.primeiroAusenteCancelado ? kCanceladasNaoEncontradas : kArquivosNaoEncontrados) + u'\n';
    for (const QString& a : e.ausentes) t += a + u'\n';
    return t;
}

// Walks the list's rows through the plan into `base`, each file also into `zip` when given; a file
// that could not be written is told once and the walk goes on (it is not archived).
EscritaXml escrever(platform::Interlocutor& quem, QSqlQuery& q, const PlanoArquivosXml& plano, const QString& tag,
                    const QString& base, UFuncoesGerais::ZipEmFluxo* zip = nullptr)
{
    EscritaXml e = UFuncoesGerais::EscreverArquivosXML(q, plano, tag, base, zip);
    // One alert however many files failed; the result goes back to the caller all the same, with
    // its row count and missing files.
    if (!e.falhas.isEmpty()) quem.alerta(kErroCompactacao);
    return e;
}

bool fecharZip(UFuncoesGerais::ZipEmFluxo& zip)
{
    // The error text stays here, and the callers show a message of their own. A close that reports
    // success still has to have left the file on disk.
    QDir().mkpath(QFileInfo(zip.Caminho()).absolutePath());
    QString erro;
    return zip.Fechar(&erro) && QFile::exists(zip.Caminho());
}

relatorios::Declaracao declaracaoVendasSAT(const QString& caption)
{
    // The page and columns of the SAT sales report, over the coupons alone (np 'S'): the report
    // sent beside the archive lists what the archive holds.
    relatorios::Declaracao d = relatorios_vendas::VendasSat();
    d.caption = caption;
    // Only the query named "vendas" is replaced. The columns of the copied declaration stay, so
    // the new SELECT has to go on supplying the fields they show.
    for (relatorios::VarianteDecl& v : d.variantes)
        for (relatorios::ConsultaDecl& c : v.consultas)
            if (c.nome == QLatin1String("vendas"))
                c.sql = QStringLiteral(
                    "SELECT v1.numero, v1.numero_cfe, v1.tipo, v1.documento, v1.emissao, v1.hora, v1.codigo_cliente, "
                    "v1.nome_cliente, v1.sub_total, v1.desconto, v1.total, v1.nome_vendedor FROM vendas1 v1 WHERE "
                    "v1.emissao BETWEEN :pDe AND :pAte AND v1.xml_cancelado IS NULL AND v1.np = 'S' ORDER BY v1.emissao, "
                    "v1.numero");
    return d;
}

relatorios::Declaracao declaracaoNFCe()
{
    using relatorios::ColunaRelatorio;
    using report::Alinhamento;
    const QString d = QStringLiteral("#,##0.00");
    relatorios::Declaracao r;
    r.classe = kClasseRelatorioNFCe;
    r.caption = QStringLiteral("Relatório");
    // Goes with RelatorioNFCePdf, which passes empty limits when the filter has no valid dates.
    r.periodo.vazioTudo = true;
    // Each filter's text takes the place of the mark with its name in the query below, {cliente}
    // or {status}. The option values "0" to "3" are the ones codigoStatus returns, so both lists
    // must change together.
    r.filtros = {relatorios::filtroInteiro(QStringLiteral("cliente"), QStringLiteral("Código"),
                                           QStringLiteral(" AND v1.codigo_cliente = :pCli"), QStringLiteral(":pCli")),
                 relatorios::filtroOpcoes(
                     QStringLiteral("status"), QStringLiteral("Status"),
                     {{QStringLiteral("Todas"), QStringLiteral("0"), QStringLiteral(" AND COALESCE(v1.xml_transmitido, '') <> ''")},
                      {QStringLiteral("Transmitidas"), QStringLiteral("1"),
                       QStringLiteral(" AND COALESCE(v1.xml_transmitido, '') <> '' AND COALESCE(v1.xml_cancelado, '') = ''")},
                      {QStringLiteral("Canceladas"), QStringLiteral("2"), QStringLiteral(" AND COALESCE(v1.xml_cancelado, '') <> ''")},
                      {QStringLiteral("Inutilizadas"), QStringLiteral("3"), QString()}})};
    relatorios::VarianteDecl v;
    v.papel = report::Papel::a4(true);
    // Items of a sale that differ in CFOP or in ICMS base, rate or value come out as separate
    // lines: a sale with two CFOPs prints at least twice, each line with its own total. NOT EXISTS
    // leaves out a sale whose number was voided by itself, with start and end both equal to it.
    // base_st and st are constant zeros that fill their columns.
    v.consultas = {relatorios::ConsultaDecl{
        QStringLiteral("nfce"),
        QStringLiteral("SELECT DISTINCT v1.emissao AS data, v1.numero_cfe, v2.cfop, v1.cpf_cnpj_cliente, v1.codigo_cliente, "
                       "v1.nome_cliente, SUM(v2.valor_total) AS total, v2.base_icms, v2.icms, v2.valor_icms, 0 AS base_st, 0 "
                       "AS st FROM vendas1 v1 JOIN vendas2 v2 ON v2.numero = v1.numero WHERE v1.np = 'N' AND v1.emissao "
                       "BETWEEN :pDe AND :pAte AND NOT EXISTS (SELECT 1 FROM numeracao_inutilizada_nfce nin WHERE "
                       "nin.numero_inicio = v1.numero_cfe AND nin.numero_fim = v1.numero_cfe) {cliente} {status} GROUP BY "
                       "v1.emissao, v1.numero_cfe, v2.cfop, v1.cpf_cnpj_cliente, v1.codigo_cliente, v1.nome_cliente, "
                       "v2.base_icms, v2.icms, v2.valor_icms ORDER BY v1.emissao, v1.numero_cfe, v2.cfop")}};
    // The second argument of each column is a field of the SELECT above, so a field renamed there
    // has to be renamed here.
    v.colunas = {ColunaRelatorio(QStringLiteral("Nº"), QStringLiteral("numero_cfe"), 20, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("CFOP"), QStringLiteral("cfop"), 14, Alinhamento::Direita),
                 ColunaRelatorio(QStringLiteral("CPF/CNPJ"), QStringLiteral("cpf_cnpj_cliente"), 32),
                 ColunaRelatorio(QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 70),
                 ColunaRelatorio(QStringLiteral("Total"), QStringLiteral("total"), 25, Alinhamento::Direita, d, true),
                 ColunaRelatorio(QStringLiteral("Base Calc"), QStringLiteral("base_icms"), 25, Alinhamento::Direita, d),
                 ColunaRelatorio(QStringLiteral("% ICMS"), QStringLiteral("icms"), 18, Alinhamento::Direita, d),
                 ColunaRelatorio(QStringLiteral("Valor ICMS"), QStringLiteral("valor_icms"), 25, Alinhamento::Direita, d),
                 ColunaRelatorio(QStringLiteral("Base ST"), QStringLiteral("base_st"), 22, Alinhamento::Direita, d),
                 ColunaRelatorio(QStringLiteral("ST"), QStringLiteral("st"), 20, Alinhamento::Direita, d)};
    // The query sorts by date first, which keeps the rows of a group together.
    v.campoGrupo = QStringLiteral("data");
    v.legendaGrupo = QStringLiteral("Data: ");
    v.legendaTotais = QStringLiteral("Total");
    r.variantes = {v};
    return r;
}

// Translates the filter's choice into the option value of the report's status filter.
const char* codigoStatus(StatusNotas s)
{
    switch (s) {
    case StatusNotas::Todas: return "0";
    case StatusNotas::Transmitidas: return "1";
    case StatusNotas::Canceladas: return "2";
    case StatusNotas::Inutilizadas: return "3";
    }
    // Reached only by a value outside the enumeration, which is then taken as Todas.
    return "0";
}

bool gravarPdf(const relatorios::Declaracao& d, QSqlDatabase db, const relatorios::ValoresFiltros& v, const QString& empresa,
               const QString& obs, const QString& arquivo, QString* erro)
{
    relatorios::Execucao e = relatorios::executarDeclaracao(d, db, v);
    // Without a variant there is nothing to lay out; the function ends before a folder or file is
    // made.
    if (!e.variante) {
        if (erro) *erro = QStringLiteral("Relatório sem variante.");
        return false;
    }
    // Null and empty differ here: RelatorioNFCePdf passes a null text and keeps the report's own
    // note, while an empty but non-null text would replace it.
    if (!obs.isNull()) e.obs = obs;
    std::unique_ptr<report::Relatorio> r = relatorios::montarRelatorio(e, empresa);
    if (!r) {
        if (erro) *erro = QStringLiteral("Relatório não montado.");
        return false;
    }
    // The target may sit in a subfolder that does not exist yet, such as Relatorios on the first
    // NFC-e send.
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    // The pages are built from *r, which stays owned here until the export is over.
    report::PaginasDoRelatorio paginas(*r);
    return report::exportarPdf(paginas, arquivo, erro);
}

}  // namespace

ParametrosEnvio LerParametrosEnvio(QSqlDatabase db)
{
    ParametrosEnvio p;
    QSqlQuery q(db);
    // With several stores on one station the lowest loja wins. The values are read below by
    // position, so the order of the columns matters.
    funcoes::Executa(q,
                     QStringLiteral("SELECT contador_email, email_assunto, email_mensagem, emitente_nomefantasia, sat_log, "
                                    "nfce_logs, email_permitealterar_assunto, email_permitealterar_mensagem FROM "
                                    "parametros_nota WHERE estacao = :pEst ORDER BY loja LIMIT 1"),
                     {{QStringLiteral(":pEst"), funcoes::NumeroEstacao()}});
    // A station without a row gets the defaults of ParametrosEnvio.
    if (!q.next()) return p;
    p.contadorEmail = q.value(0).toString().trimmed();
    p.assunto = q.value(1).toString();
    p.mensagem = q.value(2).toString();
    p.empresa = q.value(3).toString();
    p.satLog = q.value(4).toString().trimmed();
    p.nfceLogs = q.value(5).toString().trimmed();
    // Anything but 'S', NULL included, means that the text may not be changed.
    p.alterarAssunto = q.value(6).toString().trimmed() == QLatin1String("S");
    p.alterarMensagem = q.value(7).toString().trimmed() == QLatin1String("S");
    return p;
}

// 1 to 31 March 2024 gives "01032024ate_31032024". An invalid date adds nothing, so with neither
// date the text is "ate_". It serves both the zip's name and the {tag} folders.
QString TextoPeriodo(const QDate& de, const QDate& ate)
{
    return de.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral("ate_") + ate.toString(QStringLiteral("ddMMyyyy"));
}

QString NomeCliente(QSqlDatabase db, int codigo)
{
    // The first query just settles whether the customer was found; the name comes from the second.
    // A customer without a name gives an empty text as well.
    const QVariant v = funcoes::ValorSQL(QStringLiteral("select codigo, nome from clientes where codigo = :pCod"),
                                         {{QStringLiteral(":pCod"), codigo}}, db);
    if (!v.isValid()) return {};
    return funcoes::ValorSQL(QStringLiteral("select nome from clientes where codigo = :pCod"), {{QStringLiteral(":pCod"), codigo}},
                             db)
        .toString();
}

void ListaNFe(QSqlQuery& q, const FiltroEnvio& f)
{
    // Has to be set before the query runs. The rows can then be walked once and not rewound, which
    // is why the senders judge an empty list by the count that the walk brings back.
    q.setForwardOnly(true);
    funcoes::Parametros p = {{QStringLiteral(":pDe"), f.de}, {QStringLiteral(":pAte"), f.ate}};
    // anomes is there for the plan's folders: a note issued on 5 March 2024 gives "202403".
    QString sql = QStringLiteral("SELECT numero, emissao, natureza, tipo_se, codigo_cliente, nome_cliente, status, cancela, "
                                 "nome_arquivo, arquivo_transmitido, arquivo_cancelado, to_char(emissao, 'YYYYMM') AS anomes "
                                 "FROM nota1 WHERE emissao BETWEEN :pDe AND :pAte");
    if (f.cliente != 0) {
        sql += QStringLiteral(" AND codigo_cliente = :pCli");
        p.emplace_back(QStringLiteral(":pCli"), f.cliente);
    }
    // Todas and Inutilizadas both fall to the last branch and list authorised and cancelled notes;
    // a note with another status is not listed under any choice.
    if (f.status == StatusNotas::Transmitidas) {
        sql += QStringLiteral(" AND status = :pS1");
        p.emplace_back(QStringLiteral(":pS1"), nfedesk::kStatusAutorizada);
    } else if (f.status == StatusNotas::Canceladas) {
        sql += QStringLiteral(" AND status = :pS2");
        p.emplace_back(QStringLiteral(":pS2"), nfedesk::kStatusCancelada);
    } else {
        sql += QStringLiteral(" AND status IN (:pS1, :pS2)");
        p.emplace_back(QStringLiteral(":pS1"), nfedesk::kStatusAutorizada);
        p.emplace_back(QStringLiteral(":pS2"), nfedesk::kStatusCancelada);
    }
    // The store's condition and its parameters go in pairs: the text is added here, and Com(p)
    // below brings the values it binds.
    sql += f.loja.Condicao();
    // Without a customer the notes come grouped by status; for a single customer they run by
    // number alone.
    sql += f.cliente == 0 ? QStringLiteral(" ORDER BY status, numero") : QStringLiteral(" ORDER BY numero");
    funcoes::Executa(q, sql, f.loja.Com(p));
}

void ListaSAT(QSqlQuery& q, const FiltroEnvio& f)
{
    q.setForwardOnly(true);
    funcoes::Parametros p = {{QStringLiteral(":pDe"), f.de}, {QStringLiteral(":pAte"), f.ate}};
    // A coupon number of 0 or NULL counts as none. With numero 90 and numero_cfe 512, n is 512 and
    // tem_cfe 'S'; with numero_cfe 0, n is 90 and tem_cfe 'N'. The plans choose rules and name
    // files by these two.
    QString sql = QStringLiteral("SELECT emissao, numero, codigo_cliente, nome_cliente, lancado, numero_cfe, "
                                 "COALESCE(NULLIF(numero_cfe, 0), numero) AS n, CASE WHEN COALESCE(numero_cfe, 0) <> 0 THEN "
                                 "'S' ELSE 'N' END AS tem_cfe, estacao, xml_transmitido, xml_cancelado FROM vendas1 WHERE "
                                 "emissao BETWEEN :pDe AND :pAte AND np = 'S'");
    if (f.cliente != 0) {
        sql += QStringLiteral(" AND codigo_cliente = :pCli");
        p.emplace_back(QStringLiteral(":pCli"), f.cliente);
    }
    // one rule whatever reloaded the list: a choice always shows the same rows
    if (f.status == StatusNotas::Transmitidas) sql += QStringLiteral(" AND xml_cancelado IS NULL");
    else if (f.status == StatusNotas::Canceladas) sql += QStringLiteral(" AND xml_cancelado IS NOT NULL");
    sql += QStringLiteral(" ORDER BY emissao, numero");
    funcoes::Executa(q, sql, p);
}

// The chosen status is not applied here. Whoever walks the rows must put them through
// PassaStatusNFCe, as PlanoEnvioNFCe and LinhasEnvio do.
void ListaNFCe(QSqlQuery& q, const FiltroEnvio& f)
{
    UFuncoesGerais::FiltroXml x;
    x.periodo = {f.de, f.ate};
    x.cliente = f.cliente;
    // The period is waived only when both dates are invalid; with one valid date it still applies.
    x.vendasSemPeriodo = x.inutilizadasSemPeriodo = !f.de.isValid() && !f.ate.isValid();
    UFuncoesGerais::ConsultaXML(q, 3, x);
}

// The archive and the screen list share this test, so a choice means the same in both. Todas lets
// through even a status that PlanoEnvioNFCe has no rule for, such as GERADA.
bool PassaStatusNFCe(StatusNotas s, const QString& st)
{
    switch (s) {
    case StatusNotas::Todas: return true;
    case StatusNotas::Transmitidas: return st == QLatin1String("TRANSMITIDA");
    case StatusNotas::Canceladas: return st == QLatin1String("CANCELADA");
    case StatusNotas::Inutilizadas: return st == QLatin1String("INUTILIZADA");
    }
    return true;
}

PlanoArquivosXml PlanoEnvioNFe(const QString& pastaPrograma)
{
    // The slash at the end is needed, because the subfolders are joined to it below as plain text.
    const QString componente = QDir(pastaPrograma).filePath(QStringLiteral("NFe/arquivos/"));
    // The stored name is the whole file name, so a rule cannot apply to a row without one.
    const CondicaoXml nome{QStringLiteral("nome_arquivo"), CondicaoXml::Preenchida, {}};
    PlanoArquivosXml p;
    // The two rules exclude each other on cancela, which also decides the column read and the
    // component's folder given as origin.
    p.regras = {regra({diferente("cancela", "S"), nome}, QStringLiteral("gerados/{anomes}"), QStringLiteral("{nome_arquivo}"),
                      "arquivo_transmitido", false, componente + QStringLiteral("gerados/{anomes}")),
                regra({igual("cancela", "S"), nome}, QStringLiteral("Eventos/{anomes}"), QStringLiteral("{nome_arquivo}"),
                      "arquivo_cancelado", true, componente + QStringLiteral("Eventos/{anomes}"))};
    return p;
}

// No folder is given, so the files lie side by side and the prefix tells the two kinds apart:
// "123-nfe.xml" becomes "NFeTransmitida-123-nfe.xml".
PlanoArquivosXml PlanoExportacaoNFe()
{
    const CondicaoXml nome{QStringLiteral("nome_arquivo"), CondicaoXml::Preenchida, {}};
    PlanoArquivosXml p;
    // the stored name is the authorised file's own ("…-nfe.xml"): it brings its extension
    p.regras = {regra({diferente("cancela", "S"), nome}, {}, QStringLiteral("NFeTransmitida-{nome_arquivo}"),
                      "arquivo_transmitido"),
                regra({igual("cancela", "S"), nome}, {}, QStringLiteral("NFeCancelada-{nome_arquivo}"), "arquivo_cancelado",
                      true)};
    return p;
}

PlanoArquivosXml PlanoEnvioSAT()
{
    PlanoArquivosXml p;
    // For station 2 and the period's text as {tag}, coupon 512 is named "Caixa 2CFe-512.xml", and
    // sale 90 without a coupon number "Caixa2CFe-90.xml". A sale with lancado 'N' needs a non-null
    // xml_cancelado to match the third rule.
    p.regras = {regra({igual("lancado", "S"), igual("tem_cfe", "S")}, QStringLiteral("Transmitidas/{tag}"),
                      QStringLiteral("Caixa {estacao}CFe-{numero_cfe}.xml"), "xml_transmitido"),
                regra({igual("lancado", "S"), igual("tem_cfe", "N")}, QStringLiteral("Transmitidas/{tag}"),
                      QStringLiteral("Caixa{estacao}CFe-{numero}.xml"), "xml_transmitido"),
                regra({igual("lancado", "N"), {QStringLiteral("xml_cancelado"), CondicaoXml::NaoNula, {}}},
                      QStringLiteral("Canceladas/{tag}"), QStringLiteral("Caixa{estacao}CFeCancelado-{n}.xml"), "xml_cancelado",
                      true)};
    return p;
}

PlanoArquivosXml PlanoExportacaoSAT()
{
    PlanoArquivosXml p;
    // The first rule sets no condition, and the second looks at lancado alone. {n} is the number
    // worked out in ListaSAT, so one pattern names sales with and without a coupon number.
    p.regras = {regra({}, {}, QStringLiteral("Caixa{estacao}CFe-{n}.xml"), "xml_transmitido"),
                regra({igual("lancado", "N")}, {}, QStringLiteral("CFeCancelado-{n}.xml"), "xml_cancelado", true)};
    return p;
}

PlanoArquivosXml PlanoEnvioNFCe(StatusNotas s)
{
    PlanoArquivosXml p;
    const auto st = [](const char* v) { return igual("status", v); };
    // Only the chosen statuses get a rule; Todas gets all three.
    if (PassaStatusNFCe(s, QStringLiteral("TRANSMITIDA")))
        p.regras.push_back(regra({st("TRANSMITIDA")}, QStringLiteral("Transmitidas/{tag}"), QStringLiteral("CFe-{numero_cfe}.xml"),
                                 "xml_transmitido"));
    if (PassaStatusNFCe(s, QStringLiteral("CANCELADA")))
        p.regras.push_back(regra({st("CANCELADA")}, QStringLiteral("Canceladas/{tag}"),
                                 QStringLiteral("CFeCancelado-{numero_cfe}.xml"), "xml_cancelado", true));
    // A voided range is one file with both ends in its name: 10 to 12 gives
    // "CFeInutilizada-10_12.xml".
    if (PassaStatusNFCe(s, QStringLiteral("INUTILIZADA")))
        p.regras.push_back(regra({st("INUTILIZADA")}, QStringLiteral("Inutilizadas/{tag}"),
                                 QStringLiteral("CFeInutilizada-{numero_cfe}_{numero_cfe_fim}.xml"), "xml_inutilizado"));
    // Carries the status choice to the rows, which ListaNFCe leaves unfiltered. The choice is
    // captured by value because the plan outlives this call.
    p.linha = [s](const QSqlRecord& r) { return PassaStatusNFCe(s, r.value(QStringLiteral("status")).toString()); };
    return p;
}

Despachar DespachoPadrao(QSqlDatabase db)
{
    // The connection handle is captured by value, so the function may be kept after this call, as
    // long as the connection itself stays open. The attachments go by pointer and are needed just
    // for the length of the call.
    return [db](const QString& d, const QString& a, const QString& m, const QStringList& anexos, int cliente, bool dialogo) {
        return UFuncoesGerais::EnviaEmail(d, a, m, &anexos, cliente, dialogo, true, db);
    };
}

ResultadoEnvio EnviarXmlsNFe(const ContextoEnvio& c, const FiltroEnvio& f, const QString& destinatarios)
{
    ResultadoEnvio r;
    // Checked before the query, so a refused address costs no walk and writes no file. The
    // assignment inside the call puts the same text in the alert and in the result.
    if (!destinatariosValidos(destinatarios)) {
        c.quem->alerta(r.recusa = kEmailInvalido);
        r.foco = QStringLiteral("destinatarios");
        return r;
    }
    const QString periodo = TextoPeriodo(f.de, f.ate);
    QSqlQuery q(c.db);
    ListaNFe(q, f);
    const QString arquivo = QDir(c.pastaPrograma).filePath(QStringLiteral("NFe/ArquivosNFE_De_") + periodo + QStringLiteral(".zip"));
    UFuncoesGerais::ZipEmFluxo zip(arquivo);  // closed only once the user goes on
    // The loose copies go under Envio/NFe while the same walk fills the zip.
    const EscritaXml e = escrever(*c.quem, q, PlanoEnvioNFe(c.pastaPrograma), periodo,
                                  QDir(c.pastaPrograma).filePath(QStringLiteral("Envio/NFe")), &zip);
    // Counts rows, not files: a list whose XML is all missing goes on to the question below.
    if (e.linhas == 0) {
        c.quem->alerta(r.recusa = kNenhumaNota);
        return r;
    }
    r.ausentes = e.ausentes;
    if (!e.ausentes.isEmpty()) {
        c.quem->aviso(textoAusentes(e));
        // A refusal is recorded with the question's own text, which sets it apart from an error.
        // r.arquivo is still empty then.
        if (!c.quem->pergunta(kContinuar)) {
            r.recusa = kContinuar;
            return r;
        }
    }
    // Set before the close, so the result names the path even when closing fails.
    r.arquivo = arquivo;
    if (!fecharZip(zip)) {
        c.quem->alerta(r.recusa = kErroZip);
        return r;
    }
    // No exception is caught here, so a failing dispatch reaches the caller. The dialogue depends
    // on alterarAssunto alone, while the other sends also look at alterarMensagem.
    r.enviado = c.despachar(destinatarios.trimmed(), c.parametros.assunto.trimmed(), c.parametros.mensagem.trimmed(),
                            {r.arquivo}, f.cliente, c.parametros.alterarAssunto);
    return r;
}

ResultadoEnvio ExportarXmlsNFe(const ContextoEnvio& c, const FiltroEnvio& f, const QString& pasta)
{
    ResultadoEnvio r;
    // There is no single file to name, so the result carries the folder.
    r.arquivo = pasta;
    QSqlQuery q(c.db);
    ListaNFe(q, f);
    escrever(*c.quem, q, PlanoExportacaoNFe(), TextoPeriodo(f.de, f.ate), pasta);
    c.quem->aviso(kArquivosGerados);
    return r;
}

bool RelatorioVendasSATPdf(QSqlDatabase db, const QDate& de, const QDate& ate, const QString& empresa, const QString& caption,
                           const QString& arquivo, QString* erro)
{
    const relatorios::Declaracao d = declaracaoVendasSAT(caption);
    // Starts from the declaration's defaults, so the filters not set below keep theirs; period and
    // cfop are then overwritten.
    relatorios::ValoresFiltros v = relatorios::valoresPadrao(d, de);
    v.de = de.toString(QStringLiteral("dd/MM/yyyy"));
    v.ate = ate.toString(QStringLiteral("dd/MM/yyyy"));
    v.valores[QStringLiteral("cfop")] = QStringLiteral("N");
    // The text is not null, so gravarPdf puts it in place of the report's own note: "Período De:
    // 01/03/2024   Até: 31/03/2024".
    return gravarPdf(d, db, v, empresa, QStringLiteral("Período De: ") + v.de + QStringLiteral("   Até: ") + v.ate, arquivo, erro);
}

ResultadoEnvio EnviarXmlsSAT(const ContextoEnvio& c, const FiltroEnvio& f, const QString& destinatarios, const QString& caption)
{
    ResultadoEnvio r;
    const QString periodo = TextoPeriodo(f.de, f.ate);
    try {
        r.relatorio = QDir(c.pastaPrograma).filePath(QStringLiteral("RelatorioVendas_De_") + periodo + QStringLiteral(".pdf"));
        // The name depends on the period alone, so an earlier send may have left the same file.
        // Were it kept, a failed report would go unnoticed and the old one would be attached by
        // the existence test below.
        QFile::remove(r.relatorio);
        QString erro;
        // A failed report is logged and does not stop the send; the mail then goes without it. As
        // the report comes before the checks, it is on disk even when the send is refused.
        if (!RelatorioVendasSATPdf(c.db, f.de, f.ate, c.parametros.empresa, caption, r.relatorio, &erro))
            qWarning("%s", qUtf8Printable(erro));
        // This folder is the base the XML files are written under; it has to exist already and is
        // not created here.
        if (c.parametros.satLog.isEmpty() || !QDir(c.parametros.satLog).exists()) {
            c.quem->alerta(r.recusa = kSatLogAusente);
            return r;
        }
        if (!destinatariosValidos(destinatarios)) {
            c.quem->alerta(r.recusa = kEmailInvalido);
            r.foco = QStringLiteral("destinatarios");
            return r;
        }
        QSqlQuery q(c.db);
        ListaSAT(q, f);
        const QString arquivo = QDir(c.pastaPrograma).filePath(QStringLiteral("ArquivosSAT_De_") + periodo + QStringLiteral(".zip"));
        UFuncoesGerais::ZipEmFluxo zip(arquivo);
        const EscritaXml e = escrever(*c.quem, q, PlanoEnvioSAT(), periodo, c.parametros.satLog, &zip);
        if (e.linhas == 0) {
            c.quem->alerta(r.recusa = kNenhumaNota);
            return r;
        }
        r.arquivo = arquivo;
        if (!fecharZip(zip)) {
            c.quem->alerta(r.recusa = kErroZip);
            return r;
        }
        QStringList anexos{r.arquivo};
        // The report travels beside the zip, not inside it as for the NFC-e.
        if (QFile::exists(r.relatorio)) anexos << r.relatorio;
        // The dialogue opens when either the subject or the message may be changed.
        r.enviado = c.despachar(destinatarios.trimmed(), c.parametros.assunto.trimmed(), c.parametros.mensagem.trimmed(), anexos,
                                f.cliente, c.parametros.alterarAssunto || c.parametros.alterarMensagem);
    } catch (const std::exception& e) {
        // One handler covers the whole send, from report to dispatch. r.arquivo may already be
        // set, so recusa is what tells that it failed.
        c.quem->erro(kProblemaEnvio + u'\n' + funcoes::MensagemErroUsuario(e));
        r.recusa = kProblemaEnvio;
    }
    return r;
}

ResultadoEnvio ExportarXmlsSAT(const ContextoEnvio& c, const FiltroEnvio& f, const QString& pasta)
{
    ResultadoEnvio r;
    r.arquivo = pasta;
    QSqlQuery q(c.db);
    ListaSAT(q, f);
    // Without a zip the files go loose into the chosen folder, with the period's text passed
    // although this plan has no {tag}.
    escrever(*c.quem, q, PlanoExportacaoSAT(), TextoPeriodo(f.de, f.ate), pasta);
    c.quem->aviso(kArquivosGerados);
    return r;
}

void RegistrarRelatorioNFCe()
{
    // A second call finds the key and registers nothing.
    if (!relatorios::Declaracoes().achar(kClasseRelatorioNFCe)) relatorios::Declaracoes().registrar(declaracaoNFCe());
}

bool RelatorioNFCePdf(QSqlDatabase db, const FiltroEnvio& f, const QString& empresa, const QString& arquivo, QString* erro)
{
    // Built on the spot, so this works whether or not RegistrarRelatorioNFCe has run.
    const relatorios::Declaracao d = declaracaoNFCe();
    relatorios::ValoresFiltros v = relatorios::valoresPadrao(d, QDate::currentDate());
    // Both limits replace the defaults taken from today's date; an invalid date has to become an
    // empty text, or today's default would narrow the report.
    v.de = f.de.isValid() ? f.de.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    v.ate = f.ate.isValid() ? f.ate.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    // Customer 0 stands for no customer and is passed as an empty value.
    v.valores[QStringLiteral("cliente")] = f.cliente != 0 ? QString::number(f.cliente) : QString();
    v.valores[QStringLiteral("status")] = QLatin1String(codigoStatus(f.status));
    return gravarPdf(d, db, v, empresa, QString(), arquivo, erro);
}

ResultadoEnvio EnviarXmlsNFCe(const ContextoEnvio& c, const FiltroEnvio& f, const QString& destinatarios,
                              const QString& pastaExportacao)
{
    ResultadoEnvio r;
    // A folder given by the caller turns the send into an export: recipients are not checked, the
    // zip is made in that folder and nothing is dispatched.
    const bool exportar = !pastaExportacao.isEmpty();
    if (!exportar && !destinatariosValidos(destinatarios)) {
        c.quem->alerta(r.recusa = kEmailInvalido);
        r.foco = QStringLiteral("destinatarios");
        return r;
    }
    try {
        const QString periodo = TextoPeriodo(f.de, f.ate);
        // Base of the loose copies, also when exporting; the program's NFCe folder serves when the
        // station has none set.
        const QString base =
            c.parametros.nfceLogs.isEmpty() ? QDir(c.pastaPrograma).filePath(QStringLiteral("NFCe")) : c.parametros.nfceLogs;
        QSqlQuery q(c.db);
        ListaNFCe(q, f);
        const QString arquivo = QDir(exportar ? pastaExportacao : c.pastaPrograma)
                                    .filePath(QStringLiteral("ArquivosNFCe_De_") + periodo + QStringLiteral(".zip"));
        UFuncoesGerais::ZipEmFluxo zip(arquivo);
        const EscritaXml e = escrever(*c.quem, q, PlanoEnvioNFCe(f.status), periodo, base, &zip);
        if (e.linhas == 0) {
            c.quem->alerta(r.recusa = kNenhumaNotaNFCe);
            return r;
        }
        // A valid c.agora takes the place of the clock, which makes the report's name predictable.
        const QDateTime agora = c.agora.isValid() ? c.agora : QDateTime::currentDateTime();
        // To the second, so reports of different sends stay side by side: 5 March 2024 at 14:07:09
        // gives "RelatorioNFCE05032024140709.pdf".
        r.relatorio = QDir(c.pastaPrograma).filePath(QStringLiteral("Relatorios/RelatorioNFCE") +
                                                     agora.toString(QStringLiteral("ddMMyyyyHHmmss")) + QStringLiteral(".pdf"));
        QString erro;
        // The report goes inside the zip and so must be added before the close. If it fails, the
        // archive goes without it and the reason is logged.
        if (RelatorioNFCePdf(c.db, f, c.parametros.empresa, r.relatorio, &erro)) zip.AdicionarArquivo(r.relatorio);
        else qWarning("%s", qUtf8Printable(erro));
        r.arquivo = arquivo;
        if (!fecharZip(zip)) {
            c.quem->erro(r.recusa = kErroZipNFCe);
            return r;
        }
        if (exportar) return r;
        // A separate handler, because by now the zip is complete: a failed dispatch is shown, but
        // recusa stays empty and r.arquivo still names the archive. The outer handler does set
        // recusa.
        try {
            r.enviado = c.despachar(destinatarios.trimmed(), c.parametros.assunto.trimmed(), c.parametros.mensagem.trimmed(),
                                    {r.arquivo}, f.cliente, c.parametros.alterarAssunto || c.parametros.alterarMensagem);
        } catch (const std::exception& ex) {
            c.quem->erro(QStringLiteral("Ocorreu um erro no momento de Enviar o(s) e-mail(s)!\nErro: ") +
                         funcoes::MensagemErroUsuario(ex));
        }
    } catch (const std::exception& ex) {
        c.quem->erro(QStringLiteral("Ocorreu um erro, verifique!\nErro: ") + funcoes::MensagemErroUsuario(ex));
        r.recusa = QStringLiteral("erro");
    }
    return r;
}

void ListaTransporte(QSqlQuery& q, DocumentoTransporte d, const FiltroEnvio& f)
{
    q.setForwardOnly(true);
    const bool cte = d == DocumentoTransporte::CTe;
    funcoes::Parametros p = {{QStringLiteral(":pDe"), f.de}, {QStringLiteral(":pAte"), f.ate}};
    // Both SELECTs give the same column names, so one plan and one screen list serve CT-e and
    // MDF-e. An MDF-e has no customer here: its two columns are a typed NULL and an empty text,
    // and the customer filter is skipped.
    QString sql = cte ? QStringLiteral("SELECT numero, emissao, codigo_destinatario, nome_destinatario, status, "
                                       "COALESCE(cancelado, 'N') AS cancelado, arquivo_transmitido, arquivo_cancelado FROM cte ")
                      : QStringLiteral("SELECT numero, emissao, NULL::integer AS codigo_destinatario, ''::text AS nome_destinatario, "
                                       "status, COALESCE(cancelado, 'N') AS cancelado, arquivo_transmitido, arquivo_cancelado "
                                       "FROM mdfe ");
    sql += QStringLiteral("WHERE emissao BETWEEN :pDe AND :pAte");
    if (cte && f.cliente != 0) {
        // The customer may hold any of the five roles. A NULL in some of the columns does not hide
        // a match in another.
        sql += QStringLiteral(" AND :pCli IN (codigo_remetente, codigo_destinatario, codigo_expedidor, codigo_recebedor, "
                              "codigo_outros)");
        p.emplace_back(QStringLiteral(":pCli"), f.cliente);
    }
    // Each text brings its own brackets, so AND and OR keep their meaning once joined. Both ask
    // for a stored XML, so a cancelled document without its cancellation file fits neither and is
    // not listed. Todas and Inutilizadas take either one.
    const QString autorizado = QStringLiteral("(cstat IN (100, 150) AND COALESCE(cancelado, 'N') <> 'S' "
                                              "AND COALESCE(arquivo_transmitido, '') <> '')");
    const QString cancelado = QStringLiteral("(COALESCE(cancelado, 'N') = 'S' AND COALESCE(arquivo_cancelado, '') <> '')");
    if (f.status == StatusNotas::Transmitidas) sql += QStringLiteral(" AND ") + autorizado;
    else if (f.status == StatusNotas::Canceladas) sql += QStringLiteral(" AND ") + cancelado;
    else sql += QStringLiteral(" AND (%1 OR %2)").arg(autorizado, cancelado);
    funcoes::Executa(q, sql + QStringLiteral(" ORDER BY emissao, numero"), p);
}

PlanoArquivosXml PlanoEnvioTransporte(DocumentoTransporte d)
{
    const QString s = d == DocumentoTransporte::CTe ? QStringLiteral("CTe") : QStringLiteral("MDFe");
    PlanoArquivosXml p;
    // The list turns a NULL cancelado into 'N', so the two rules cover each row between them. CT-e
    // 45 becomes "CTe-45.xml" under CTe/Transmitidos, or "CTeCancelado-45.xml" under
    // CTe/Cancelados.
    p.regras = {regra({diferente("cancelado", "S")}, s + QStringLiteral("/Transmitidos/{tag}"), s + QStringLiteral("-{numero}.xml"),
                      "arquivo_transmitido"),
                regra({igual("cancelado", "S")}, s + QStringLiteral("/Cancelados/{tag}"),
                      s + QStringLiteral("Cancelado-{numero}.xml"), "arquivo_cancelado", true)};
    return p;
}

ResultadoEnvio EnviarXmlsTransporte(const ContextoEnvio& c, DocumentoTransporte d, const FiltroEnvio& f, const QString& destinatarios)
{
    ResultadoEnvio r;
    if (!destinatariosValidos(destinatarios)) {
        c.quem->alerta(r.recusa = kEmailInvalido);
        r.foco = QStringLiteral("destinatarios");
        return r;
    }
    const bool cte = d == DocumentoTransporte::CTe;
    const QString periodo = TextoPeriodo(f.de, f.ate);
    QSqlQuery q(c.db);
    ListaTransporte(q, d, f);
    const QString arquivo = QDir(c.pastaPrograma)
                                .filePath((cte ? QStringLiteral("ArquivosCTe_De_") : QStringLiteral("ArquivosMDFe_De_")) + periodo
                                          + QStringLiteral(".zip"));
    QFile::remove(arquivo);  // made anew on every send
    UFuncoesGerais::ZipEmFluxo zip(arquivo);
    // The base is the program's folder itself; the plan supplies the CTe or MDFe folder below it.
    const EscritaXml e = escrever(*c.quem, q, PlanoEnvioTransporte(d), periodo, c.pastaPrograma, &zip);
    if (e.linhas == 0) {
        c.quem->alerta(r.recusa = cte ? kNenhumCTe : kNenhumMDFe);
        return r;
    }
    r.arquivo = arquivo;
    if (!fecharZip(zip)) {
        c.quem->alerta(r.recusa = kErroZipTransporte);
        return r;
    }
    // Only the dispatch is guarded: errors of the query or of the walk go to the caller. The alert
    // leaves out the cause, and r.arquivo still names the finished zip.
    try {
        r.enviado = c.despachar(destinatarios.trimmed(), c.parametros.assunto.trimmed(), c.parametros.mensagem.trimmed(), {r.arquivo},
                                f.cliente, c.parametros.alterarAssunto || c.parametros.alterarMensagem);
    } catch (const std::exception&) {
        c.quem->alerta(r.recusa = kProblemaEnvio);
    }
    return r;
}

std::vector<QSqlRecord> LinhasEnvio(QSqlDatabase db, ListaEnvio tipo, const FiltroEnvio& f)
{
    QSqlQuery q(db);
    // The same queries that feed the archives, so the screen shows the rows that a send with this
    // filter would walk.
    switch (tipo) {
    case ListaEnvio::NFe: ListaNFe(q, f); break;
    case ListaEnvio::SAT: ListaSAT(q, f); break;
    case ListaEnvio::NFCe: ListaNFCe(q, f); break;
    case ListaEnvio::CTe: ListaTransporte(q, DocumentoTransporte::CTe, f); break;
    case ListaEnvio::MDFe: ListaTransporte(q, DocumentoTransporte::MDFe, f); break;
    }
    std::vector<QSqlRecord> r;
    while (q.next()) {
        // Each record is copied out because the query moves forward only and ends with this
        // function.
        QSqlRecord linha = q.record();
        // The other lists have applied the status in their SQL; for the NFC-e it is still to be
        // done.
        if (tipo == ListaEnvio::NFCe && !PassaStatusNFCe(f.status, linha.value(QStringLiteral("status")).toString())) continue;
        r.push_back(std::move(linha));
    }
    return r;
}

}  // namespace envioxml

/*
 * Collects a period's fiscal XML documents, writes them to folders and a zip, and hands the zip to
 * a sender. ConsultaXML selects the rows, ArquivosXML applies a plan's rules to turn each row into
 * named contents, EscreverArquivosXML stores these, and GeraArquivosXML joins the steps and
 * reports errors to the user. ExecutarEnvioContador repeats this for the three kinds of document,
 * using relatorio_automatico and a database lock so that a month already recorded is not sent
 * again. EnviaDadosContator runs that on a thread with its own connection. The kind, 1 to 3,
 * selects the query, the plan and the names throughout.
 */
#include "shell/principal/tarefas/xml_contador.h"

#include "platform/exception.h"
#include "platform/gravacao_inteira.h"
#include "platform/settings.h"
#include "platform/smtp/smtp.h"
#include "platform/zip/compactacao.h"
#include "shell/email/enviaemail.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

namespace UFuncoesGerais {

namespace {

// Indexed by the kind, with an empty entry so that kinds start at 1. The folders in PlanoMensalXML
// spell the same names out, so a change here has to be made there too.
const char* kNomes[] = {"", "SAT", "NFe", "NFCe"};

// A type of its own lets ExecutarEnvioContador tell a mail that went but was not recorded from
// other failures, whose message asks the user to send by hand.
class EnvioNaoRegistrado : public Exception {
public:
    using Exception::Exception;
};

// A column the query does not return reads as empty text, not as an error.
QString valorTexto(const QSqlRecord& r, const QString& coluna)
{
    const int i = r.indexOf(coluna);
    return i < 0 ? QString() : r.value(i).toString();
}

// A missing column is treated like a null. Diferente therefore holds for null: a note whose
// cancela is null is not "S" and goes with the transmitted ones. NaoNula accepts an empty text,
// which Preenchida refuses.
bool vale(const CondicaoXml& c, const QSqlRecord& r)
{
    const int i = r.indexOf(c.coluna);
    const QVariant v = i < 0 ? QVariant() : r.value(i);
    switch (c.tipo) {
    case CondicaoXml::Igual: return v.toString().trimmed() == c.valor;
    case CondicaoXml::Diferente: return v.toString().trimmed() != c.valor;
    case CondicaoXml::Preenchida: return !v.isNull() && !v.toString().trimmed().isEmpty();
    case CondicaoXml::NaoNula: return !v.isNull();
    }
    return false;
}

// A connection of its own beside `db` (the refresh writes while the walk still reads `db`).
struct ConexaoPropria {
    // Qt keeps connections in a registry by name, and reusing a name replaces the earlier
    // connection; the UUID keeps simultaneous instances apart.
    QString nome;
    QSqlDatabase db;
    explicit ConexaoPropria(QSqlDatabase origem)
        : nome(QStringLiteral("xml-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        db = QSqlDatabase::cloneDatabase(origem, nome);
        if (!db.open()) {
            // The destructor does not run when a constructor throws, so the registration is undone
            // here. The error text is read first, because the handle is dropped before removal.
            const QString erro = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(nome);
            throw Exception(erro);
        }
    }
    // Qt wants no handle left on a connection when it is removed, so the member is emptied first.
    // Copies held elsewhere must be gone by then as well.
    ~ConexaoPropria()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
    }
};

}  // namespace

// Going through the first day of the month avoids month-length trouble: 15/03/2024 gives
// 01/02/2024 to 29/02/2024, and any day of January gives the whole December of the year before.
PeriodoXml PeriodoMesAnterior(const QDate& hoje)
{
    const QDate inicio = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
    return {inicio, inicio.addMonths(1).addDays(-1)};
}

// February 2024 gives "_De_01022024_Ate_29022024"; the tag names both the folders and the zip, so
// each period has its own.
QString TagPeriodoXml(const PeriodoXml& p)
{
    return QStringLiteral("_De_") + p.inicio.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral("_Ate_") +
           p.fim.toString(QStringLiteral("ddMMyyyy"));
}

// Keeps only the last part of a path: "a\b/c.xml" gives "c.xml". Backslashes are turned first
// because QFileInfo does not take them as separators on every platform. "." and ".." become empty,
// which callers treat as no name.
QString NomeArquivoSeguro(const QString& nome)
{
    QString n = QFileInfo(QString(nome).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName().trimmed();
    if (n == QLatin1String(".") || n == QLatin1String("..")) n.clear();
    return n;
}

// Replaces each {column} by the row's value and {tag} by the period's tag:
// "Caixa{estacao}_CFe-{n}.xml" with estacao 2 and n 15 gives "Caixa2_CFe-15.xml". Values pass
// through NomeArquivoSeguro, so a slash in the data cannot add a folder; the tag is inserted as it
// is.
QString ExpandirModeloXml(const QString& modelo, const QSqlRecord& linha, const QString& tag)
{
    QString r;
    r.reserve(modelo.size() + 32);
    for (qsizetype i = 0; i < modelo.size(); ++i) {
        // The result is -1 both for an ordinary character and for a brace that is not closed;
        // either is copied as it stands.
        const qsizetype fim = modelo.at(i) == u'{' ? modelo.indexOf(u'}', i) : -1;
        if (fim < 0) {
            r += modelo.at(i);
            continue;
        }
        const QString campo = modelo.mid(i + 1, fim - i - 1);
        r += campo == QLatin1String("tag") ? tag : NomeArquivoSeguro(valorTexto(linha, campo));
        // Leaves the index on the closing brace; the loop's increment steps past it.
        i = fim;
    }
    return r;
}

// The rules of a kind are tried one by one and more than one may apply. A SAT sale with lancado
// "N" and a stored cancellation gives two files, since the first SAT rule has no condition. A kind
// outside 1 to 3 gets a plan without rules.
PlanoArquivosXml PlanoMensalXML(int tipo)
{
    using C = CondicaoXml;
    PlanoArquivosXml p;
    if (tipo == 1) {
        p.regras = {{{}, QStringLiteral("SAT/Transmitidas/{tag}"), QStringLiteral("Caixa{estacao}_CFe-{n}.xml"),
                     QStringLiteral("xml_transmitido"), {}, false, false},
                    {{{QStringLiteral("lancado"), C::Igual, QStringLiteral("N")}, {QStringLiteral("xml_cancelado"), C::NaoNula, {}}},
                     QStringLiteral("SAT/Canceladas/{tag}"), QStringLiteral("Caixa{estacao}_CFeCancelado-{n}.xml"),
                     QStringLiteral("xml_cancelado"), {}, true, false}};
    } else if (tipo == 2) {
        // Shared by both rules: a note without a file name gives no file. The cancela conditions
        // exclude each other, so a note gives at most one.
        const C nome{QStringLiteral("nome_arquivo"), C::Preenchida, {}};
        p.regras = {{{{QStringLiteral("cancela"), C::Igual, QStringLiteral("S")}, nome}, QStringLiteral("NFe/Canceladas/{tag}"),
                     QStringLiteral("NFeCancelada-{nome_arquivo}"), QStringLiteral("arquivo_cancelado"), {}, true, false},
                    {{{QStringLiteral("cancela"), C::Diferente, QStringLiteral("S")}, nome}, QStringLiteral("NFe/Transmitidas/{tag}"),
                     QStringLiteral("NFe-{nome_arquivo}"), QStringLiteral("arquivo_transmitido"), {}, false, false}};
    } else if (tipo == 3) {
        // The status computed by ConsultaXML picks a single rule. The transmitted and cancelled
        // rules allow the refresh; the voided one does not, so such rows cost no request.
        const auto status = [](const char* s) { return C{QStringLiteral("status"), C::Igual, QLatin1String(s)}; };
        // a document generated but never sent ('GERADA') is not archived
        p.regras = {{{status("TRANSMITIDA")}, QStringLiteral("NFCe/Transmitidas/{tag}"), QStringLiteral("CFe-{numero_cfe}.xml"),
                     QStringLiteral("xml_transmitido"), {}, false, true},
                    {{status("CANCELADA")}, QStringLiteral("NFCe/Canceladas/{tag}"), QStringLiteral("CFeCancelado-{numero_cfe}.xml"),
                     QStringLiteral("xml_cancelado"), {}, true, true},
                    {{status("INUTILIZADA")}, QStringLiteral("NFCe/Inutilizadas/{tag}"),
                     QStringLiteral("CFeInutilizada-{numero_cfe}_{numero_cfe_fim}.xml"), QStringLiteral("xml_inutilizado"), {},
                     false, false}};
    }
    return p;
}

void ConsultaXML(QSqlQuery& q, int tipo, const FiltroXml& f)
{
    // Must be set before the query runs. Rows can then be read only once and in order, which suits
    // the single walk of ArquivosXML and spares holding a month of XML in the result.
    q.setForwardOnly(true);
    const funcoes::Parametros periodo = {{QStringLiteral(":ini"), f.periodo.inicio}, {QStringLiteral(":fim"), f.periodo.fim}};
    if (tipo == 1) {
        // The alias n feeds {n} in the SAT file names: numero_cfe when it is filled and not zero,
        // the sale's own number otherwise. A sale with numero 120 and numero_cfe 0 gives n 120.
        funcoes::Executa(q,
                         QStringLiteral("SELECT numero, numero_cfe, COALESCE(NULLIF(numero_cfe, 0), numero) AS n, "
                                        "xml_transmitido, xml_cancelado, estacao, emissao, lancado FROM vendas1 WHERE np = "
                                        "'S' AND emissao BETWEEN :ini AND :fim ORDER BY numero"),
                         periodo);
    } else if (tipo == 2) {
        funcoes::Executa(q,
                         QStringLiteral("SELECT numero, cancela, arquivo_cancelado, nome_arquivo, arquivo_transmitido, "
                                        "emissao FROM nota1 WHERE emissao BETWEEN :ini AND :fim ORDER BY numero"),
                         periodo);
    } else if (tipo == 3) {
        // Blank (null, or nothing but spaces) counts as missing; the status is the first that
        // applies, in this order. A stored document is told filled by its first characters, which
        // the server reads without fetching the whole value: the test of the whole text, run
        // only for a value that starts with 64 blanks, read each month's XML twice more.
        const auto preenchida = [](const char* coluna) {
            return QStringLiteral("(CASE WHEN %1 IS NULL THEN false WHEN trim(substr(%1, 1, 64)) <> '' THEN true ELSE "
                                  "trim(%1) <> '' END)")
                .arg(QLatin1String(coluna));
        };
        const QString g = preenchida("v.xml_gerado"), t = preenchida("v.xml_transmitido"),
                      c = preenchida("v.xml_cancelado"), i = preenchida("nin.xml");
        // The first half joins a sale only to a voided range of exactly its number; the second
        // adds the remaining ranges, and NOT EXISTS keeps a range already tied to a sale from
        // coming twice. A range 20 to 25 gives one row, named "CFeInutilizada-20_25.xml". A stored
        // cancellation wins over a transmission and a voiding. Client 0 means all, and the client
        // filter touches only sales. The halves are matched by position, so a new column goes into
        // both.
        funcoes::Executa(
            q,
            QStringLiteral(
                "SELECT * FROM (SELECT v.numero, v.emissao, v.codigo_cliente, v.nome_cliente, v.lancado, v.xml_transmitido, "
                "v.xml_cancelado, v.xml_gerado, v.estacao, v.chave_nfce, nin.xml AS xml_inutilizado, "
                "COALESCE(nin.numero_inicio, v.numero_cfe) AS numero_cfe, COALESCE(nin.numero_fim, 0) AS numero_cfe_fim, "
                "CASE WHEN %1 AND NOT %2 AND NOT %3 AND NOT %4 THEN 'GERADA' WHEN %2 AND NOT %3 AND NOT %4 THEN "
                "'TRANSMITIDA' WHEN %3 THEN 'CANCELADA' WHEN %4 THEN 'INUTILIZADA' ELSE '' END AS status "
                "FROM vendas1 v LEFT JOIN numeracao_inutilizada_nfce nin ON nin.numero_inicio = v.numero_cfe AND "
                "nin.numero_fim = v.numero_cfe WHERE v.np = 'N' AND v.numero_cfe > 0 AND (:semPerV = 1 OR v.emissao "
                "BETWEEN :ini1 AND :fim1) AND (:cli1 = 0 OR v.codigo_cliente = :cli2) "
                "UNION ALL SELECT 0, nin.data::date, 0, '', 'S', NULL, NULL, NULL, 0, NULL, nin.xml, nin.numero_inicio, "
                "nin.numero_fim, 'INUTILIZADA' FROM numeracao_inutilizada_nfce nin WHERE (:semPerI = 1 OR nin.data::date "
                "BETWEEN :ini2 AND :fim2) AND NOT EXISTS (SELECT 1 FROM vendas1 v WHERE v.numero_cfe = nin.numero_inicio "
                "AND v.numero_cfe = nin.numero_fim)) u ORDER BY numero_cfe, numero")
                .arg(g, t, c, i),
            {{QStringLiteral(":semPerV"), f.vendasSemPeriodo ? 1 : 0},
             {QStringLiteral(":ini1"), f.periodo.inicio},
             {QStringLiteral(":fim1"), f.periodo.fim},
             {QStringLiteral(":cli1"), f.cliente},
             {QStringLiteral(":cli2"), f.cliente},
             {QStringLiteral(":semPerI"), f.inutilizadasSemPeriodo ? 1 : 0},
             {QStringLiteral(":ini2"), f.periodo.inicio},
             {QStringLiteral(":fim2"), f.periodo.fim}});
    } else {
        throw Exception(QStringLiteral("Tipo de documento inválido: %1").arg(tipo));
    }
}

// Calls back for each file and returns the number of rows the plan's row filter let through,
// whether or not they gave a file. GeraArquivosXML takes 0 as an empty period.
int ArquivosXML(QSqlQuery& q, const PlanoArquivosXml& plano, const QString& tag,
                const std::function<void(const ArquivoXml&)>& arquivo)
{
    int linhas = 0;
    const auto aplica = [](const RegraArquivoXml& regra, const QSqlRecord& r) {
        for (const CondicaoXml& c : regra.quando)
            if (!vale(c, r)) return false;
        return true;
    };
    while (q.next()) {
        QSqlRecord r = q.record();
        if (plano.linha && !plano.linha(r)) continue;
        ++linhas;
        // The authority is asked once a row, before its rules are chosen: what it holds may move the
        // row to another rule (a note transmitted here and cancelled there is archived as cancelled).
        std::optional<XmlAtualizado> novo;
        // The refresh is asked only when a rule that allows it fits the row as stored.
        if (plano.atualizar &&
            std::any_of(plano.regras.begin(), plano.regras.end(),
                        [&](const RegraArquivoXml& regra) { return regra.atualizar && aplica(regra, r); })) {
            novo = plano.atualizar(r, nullptr);
            // Changes only the record in memory, so that the rules below see the new status: a row
            // stored as TRANSMITIDA and answered CANCELADA goes to "NFCe/Canceladas".
            if (novo && !novo->status.isEmpty()) r.setValue(QStringLiteral("status"), novo->status);
        }
        for (const RegraArquivoXml& regra : plano.regras) {
            if (!aplica(regra, r)) continue;
            ArquivoXml a;
            a.pasta = ExpandirModeloXml(regra.pasta, r, tag);
            // The whole expanded name is reduced again, so a slash in the name template is dropped
            // too. The folder is not, since its own slashes are wanted.
            a.nome = NomeArquivoSeguro(ExpandirModeloXml(regra.nome, r, tag));
            a.cancelada = regra.cancelada;
            if (a.nome.isEmpty()) continue;
            const bool daAutoridade = regra.atualizar && novo;
            // A new status without its XML gives no file: the stored text would be archived under
            // a status it may not belong to.
            if (daAutoridade && !novo->status.isEmpty() && novo->xml.trimmed().isEmpty()) continue;
            a.conteudo = daAutoridade ? novo->xml.trimmed().toUtf8() : valorTexto(r, regra.conteudo).trimmed().toUtf8();
            // With no content in the row, the document is looked for on disk under the same name
            // in the rule's origin folder. The file is only located here; whoever receives it
            // reads it or reports it absent.
            if (a.conteudo.isEmpty() && !regra.origem.isEmpty()) {
                a.origem = QDir(ExpandirModeloXml(regra.origem, r, tag)).filePath(a.nome);
                a.ausente = !QFileInfo::exists(a.origem);
            }
            arquivo(a);
        }
    }
    return linhas;
}

namespace {

// "CFe-15.xml" as "CFe-15 (2).xml".
QString nomeRepetido(const QString& nome, int n)
{
    // The suffix goes before the last dot. A name without a dot, or with it only in front, gets
    // the suffix at the end.
    const qsizetype ponto = nome.lastIndexOf(u'.');
    const QString sufixo = QStringLiteral(" (%1)").arg(n);
    return ponto > 0 ? nome.left(ponto) + sufixo + nome.mid(ponto) : nome + sufixo;
}

}  // namespace

// One failed file does not stop the walk: failures, absent files and notes are gathered in the
// result, and the caller decides what they mean. The zip may be null, in which case only the
// folders are written.
EscritaXml EscreverArquivosXML(QSqlQuery& q, const PlanoArquivosXml& plano, const QString& tag, const QString& base,
                               ZipEmFluxo* zip)
{
    EscritaXml e;
    QDir raiz(base);
    QString ultimaPasta;
    // The archive's names are bare, and a number repeats across series and stores (two stations'
    // NFC-e 15): a second document of a name already taken goes as "<name> (2)", so neither replaces
    // the other; the same document listed twice (a range voided twice) goes once. Only the digest of
    // each name stays, never its content.
    QHash<QString, QByteArray> nomes;
    PlanoArquivosXml p = plano;
    // The refresh is wrapped in a copy of the plan, because ArquivosXML passes no place for the
    // note. The wrapper calls the caller's plan, not the copy, which would call itself without
    // end.
    if (plano.atualizar)
        p.atualizar = [&](const QSqlRecord& r, QString* nota) {
            QString n;
            std::optional<XmlAtualizado> x = plano.atualizar(r, &n);
            if (!n.isEmpty()) e.notas << n;
            if (nota) *nota = n;
            return x;
        };
    e.linhas = ArquivosXML(q, p, tag, [&](const ArquivoXml& a) {
        const QString pasta = raiz.filePath(a.pasta);
        if (a.ausente) {
            // Only the first absent file decides this flag, so it is set while the list is still
            // empty.
            if (e.ausentes.isEmpty()) e.primeiroAusenteCancelado = a.cancelada;
            e.ausentes << a.origem;
            return;
        }
        // A document found on disk is listed and zipped from where it is; it is not copied to the
        // period's folder.
        if (!a.origem.isEmpty()) {
            e.arquivos << a.origem;
            if (zip) zip->AdicionarArquivo(a.origem);
            return;
        }
        const QByteArray resumo = QCryptographicHash::hash(a.conteudo, QCryptographicHash::Sha1);
        QString nome = a.nome;
        // Walks the names until one is free: "CFe-15.xml", "CFe-15 (2).xml", "CFe-15 (3).xml". An
        // equal digest at any step means the same document, and it is dropped. Each candidate is
        // built from the original name, so suffixes do not pile up. Folders do not count, since
        // the zip has none for these names.
        for (int n = 2;; ++n) {
            const auto usado = nomes.constFind(nome);
            if (usado == nomes.cend()) break;
            if (*usado == resumo) return;
            nome = nomeRepetido(a.nome, n);
        }
        nomes.insert(nome, resumo);
        // Consecutive files mostly share a folder, so it is created only when it changes.
        if (pasta != ultimaPasta) {
            QDir().mkpath(pasta);
            ultimaPasta = pasta;
        }
        const QString caminho = QDir(pasta).filePath(nome);
        // A file of the same name is removed, not truncated: the file system makes a truncated
        // file wait for its old pages still being written out, a cost per file that a month
        // written again pays twenty thousand times.
        QFile::remove(caminho);
        QFile f(caminho);
        // a file the disk cut short is a failure, not a file written (its write is buffered: the cut
        // shows once the buffer goes out)
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(a.conteudo) != a.conteudo.size() ||
            !platform::TudoNoDisco(f))
            e.falhas << caminho;
        else {
            e.arquivos << caminho;
            // Added only after the disk write succeeded, under the same name as on disk.
            if (zip) zip->Adicionar(nome, a.conteudo);
        }
    });
    return e;
}

// Kind 3 for February 2024 gives "ArquivosXML_NFCe_De_01022024_Ate_29022024.zip". The kind indexes
// kNomes unchecked, so it must be 1 to 3.
QString ArquivoZipXML(const QString& base, int tipo, const PeriodoXml& p)
{
    return QDir(base).filePath(QStringLiteral("ArquivosXML_") + QLatin1String(kNomes[tipo]) + TagPeriodoXml(p) +
                               QStringLiteral(".zip"));
}

// The returned function keeps a handle to the connection, so it must be called on the thread that
// connection belongs to. Its answer decides the record: true lets ExecutarEnvioContador write the
// month's row, false leaves the month to be tried again. The account is read at each call, and the
// client code is ignored.
EnviarArquivoXml EnviarPorEmail(QSqlDatabase db)
{
    return [db](const QString& destinatario, const QString& assunto, const QString& corpo, const QString& anexo, int) {
        const ContaEnvioEmail c = ContaEmailEstacao(db);
        // An account not marked as configured is still used when it names a server.
        if (!c.configurada && c.conta.servidor.trimmed().isEmpty()) {
            funcoes::Erro(QStringLiteral("Conta de email não foi configurada nos parametros do sistema."));
            return false;
        }
        platform::MensagemSmtp m;
        m.remetente = c.conta.usuario;
        m.nomeRemetente = c.nomeRemetente;
        m.destinatarios = platform::SepararDestinatarios(destinatario);
        m.assunto = assunto;
        m.html = corpo;
        m.anexos = QStringList{anexo};
        const platform::ResultadoSmtp r = platform::EnviarEmailSmtp(c.conta, m);
        // the server may hold the mail: sent again, the accountant would get it twice; it counts as
        // handed on (the month's row is written) and the user is told to make sure it arrived
        if (!r.ok && r.respostaPerdida) {
            funcoes::Alerta(QStringLiteral("O servidor de email recebeu o email \"%1\" para %2, mas a resposta dele não chegou: "
                                           "o email pode ter sido entregue e não será enviado de novo. Confirme com o "
                                           "destinatário; se não chegou, envie manualmente.")
                                .arg(assunto, destinatario));
            return true;
        }
        if (!r.ok) funcoes::Erro(QStringLiteral("Erro no Envio do email : ") + r.erro);
        // taken for the other addresses (the month counts as sent to them): the refused ones are named
        if (r.ok && !r.recusados.isEmpty())
            funcoes::Alerta(QStringLiteral("O servidor de email recusou o(s) endereço(s) %1: o email \"%2\" não chegou a ele(s), só "
                                           "aos demais. Corrija o email do contador nos parâmetros e envie esse mês manualmente "
                                           "para o(s) endereço(s) recusado(s).")
                                .arg(r.recusados.join(QStringLiteral(", ")), assunto));
        return r.ok;
    };
}

// Holds the refresh that GeraArquivosXML uses for NFC-e; while it is empty, the stored XML is
// archived as it is. There is no lock, so it has to be set before a sending thread starts.
AtualizacaoNFCe& AtualizacaoXMLNFCe()
{
    static AtualizacaoNFCe a;
    return a;
}

QString PastaEnvioXml() { return QDir(platform::dataDir()).filePath(QStringLiteral("Envio")); }

// True only when the archive was closed and the sender accepted it. An unsupported kind or an
// empty period gives false in silence; standard exceptions become a message and false. The client
// code is only passed to the sender: it does not filter the documents.
bool GeraArquivosXML(QSqlDatabase db, int tipo, int codigoCliente, const PeriodoXml& p, const QString& destinatario,
                     const QString& base, const EnviarArquivoXml& enviar)
{
    if (tipo < 1 || tipo > 3) return false;
    try {
        const QString pastaBase = base.isEmpty() ? PastaEnvioXml() : base;
        const QString tag = TagPeriodoXml(p);
        // the connection outlives the plan, whose refresh holds a copy of it
        std::optional<ConexaoPropria> escrita;
        PlanoArquivosXml plano = PlanoMensalXML(tipo);
        if (tipo == 3 && AtualizacaoXMLNFCe()) {
            // Opened only when there is a refresh to run, so the other kinds cost no second
            // connection.
            escrita.emplace(db);
            const AtualizacaoNFCe atualizar = AtualizacaoXMLNFCe();
            QSqlDatabase e = escrita->db;
            plano.atualizar = [atualizar, e](const QSqlRecord& r, QString* nota) { return atualizar(e, r, nota); };
        }
        QSqlQuery q(db);
        FiltroXml filtro;
        filtro.periodo = p;
        ConsultaXML(q, tipo, filtro);
        const QString zip = ArquivoZipXML(pastaBase, tipo, p);
        ZipEmFluxo arquivo(zip);  // left unclosed, the existing archive stays as it was
        const EscritaXml escritos = EscreverArquivosXML(q, plano, tag, pastaBase, &arquivo);
        // Returning here leaves the zip unclosed and nothing is sent.
        if (escritos.linhas == 0) return false;
        // A single unwritten file gives up the whole archive, so an incomplete month is not
        // mailed. The message names the first one.
        if (!escritos.falhas.isEmpty())
            throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(escritos.falhas.front()));
        for (const QString& n : escritos.notas) qWarning("%s", qUtf8Printable(n));
        QDir raiz(pastaBase);
        // Creates the period's folders even when no document fell into them. The paths must match
        // those of PlanoMensalXML; only NFC-e has a folder for voided numbers.
        for (const char* sub : {"Transmitidas", "Canceladas", "Inutilizadas"}) {
            if (tipo != 3 && QLatin1String(sub) == QLatin1String("Inutilizadas")) continue;
            raiz.mkpath(QString::fromLatin1(kNomes[tipo]) + QLatin1Char('/') + QLatin1String(sub) + QLatin1Char('/') + tag);
        }
        QString erroZip;
        if (!arquivo.Fechar(&erroZip) || !QFile::exists(zip)) {
            funcoes::Erro(QStringLiteral("Erro ao compactar xmls, verifique se os xmls estão na pasta de armazenamento."));
            return false;
        }
        const QString nome = QLatin1String(kNomes[tipo]);
        const QString corpo = QStringLiteral("Arquivos XMLs %1, período de %2 Até %3")
                                  .arg(nome, p.inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                       p.fim.toString(QStringLiteral("dd/MM/yyyy")));
        // Caught apart from the outer handler, so that the user reads that the sending failed; the
        // finished zip stays on disk.
        try {
            return enviar && enviar(destinatario.trimmed(), QStringLiteral("Arquivos ") + nome, corpo, zip, codigoCliente);
        } catch (const std::exception& e) {
            funcoes::Erro(QStringLiteral("Ocorreu um erro no momento de Enviar o(s) e-mail(s)!\nErro: ") +
                          QString::fromUtf8(e.what()));
            return false;
        }
    } catch (const std::exception& e) {
        funcoes::Alerta(funcoes::MensagemErroUsuario(e));
        return false;
    }
}

// An empty answer from the chooser, or no chooser, means the default folder; GeraArquivosXML makes
// the same choice from the empty base.
bool GeraArquivosXMLNaPasta(QSqlDatabase db, int tipo, int codigoCliente, const PeriodoXml& p,
                            const std::function<QString()>& escolher)
{
    const QString base = escolher ? escolher() : QString();
    QDir().mkpath(base.isEmpty() ? PastaEnvioXml() : base);
    // the archive written is the whole answer: a folder the user chose is not mailed
    return GeraArquivosXML(db, tipo, codigoCliente, p, QString(), base,
                           [](const QString&, const QString&, const QString&, const QString& anexo, int) {
                               return QFile::exists(anexo);
                           });
}

// Returns the kinds sent and recorded in this run. On 05/03/2024 it looks for rows generated in
// March 2024, sends 1 to 29 February and records month 2. An address of three characters or fewer
// counts as none.
std::vector<int> ExecutarEnvioContador(QSqlDatabase db, const QString& email, const QDate& hoje, const QString& base,
                                       const EnviarArquivoXml& enviar)
{
    std::vector<int> feitos;
    if (email.trimmed().size() <= 3) return feitos;
    const PeriodoXml p = PeriodoMesAnterior(hoje);
    try {
        for (int tipo = 1; tipo <= 3; ++tipo) {
            const funcoes::Parametros k = {{QStringLiteral(":pNome"), QString::number(tipo)},
                                           {QStringLiteral(":pMes"), hoje.month()},
                                           {QStringLiteral(":pAno"), hoje.year()}};
            // The lock's key carries the kind, so two stations can send different kinds at the
            // same time.
            const funcoes::Parametros chave = {{QStringLiteral(":pChave"), QStringLiteral("relatorio_automatico:") +
                                                                              QString::number(tipo)}};
            // Another station sending this kind now: it records it, we skip it.
            if (!funcoes::ValorSQL(QStringLiteral("SELECT pg_try_advisory_lock(hashtext(:pChave))"), chave, db).toBool())
                continue;
            // The advisory lock belongs to the database session, not to a transaction, so it has
            // to be released by hand. The destructor does it on each way out of the loop's body,
            // and it swallows errors because throwing while another exception unwinds would end
            // the program.
            struct Liberar {
                QSqlDatabase db;
                funcoes::Parametros chave;
                ~Liberar()
                {
                    try {
                        funcoes::ValorSQL(QStringLiteral("SELECT pg_advisory_unlock(hashtext(:pChave))"), chave, db);
                    } catch (...) {
                    }
                }
            } liberar{db, chave};
            // Looked up only after the lock is held: checked before, another station could send
            // and record the kind in between.
            if (funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM relatorio_automatico WHERE nome = :pNome AND "
                                                 "extract(month from data_geracao) = :pMes AND extract(year from "
                                                 "data_geracao) = :pAno LIMIT 1"),
                                  k, db)
                    .isValid())
                continue;
            // A kind that failed or had no documents is left unrecorded, so a later run tries it
            // again, and the loop goes on to the next kind.
            if (!GeraArquivosXML(db, tipo, 0, p, email, base, enviar)) continue;
            const auto registrar = [&] {
                funcoes::ExecuteSQL(QStringLiteral("INSERT INTO relatorio_automatico (nome, data_geracao, mes_referencia, "
                                                   "gerado) VALUES (:pNome, :pData, :pRef, 'S')"),
                                    {k[0], {QStringLiteral(":pData"), hoje}, {QStringLiteral(":pRef"), p.inicio.month()}}, db);
            };
            // The mail went: a connection lost while the month was zipped and sent is opened again for
            // the record, or the next start (and the user, told to send by hand) would mail it again.
            try {
                registrar();
            } catch (const std::exception&) {
                try {
                    // Closing also ends the old session, and with it the advisory lock taken
                    // there.
                    db.close();
                    if (!db.open()) throw Exception(db.lastError().text());
                    registrar();
                } catch (const std::exception& e) {
                    // Leaves the loop, so the remaining kinds wait for a later run.
                    throw EnvioNaoRegistrado(QStringLiteral("Os arquivos XML %1 do mês foram enviados ao contador, mas o envio "
                                                            "não pôde ser registrado: não os envie de novo.\nErro: %2")
                                                 .arg(QLatin1String(kNomes[tipo]), QString::fromUtf8(e.what())));
                }
            }
            feitos.push_back(tipo);
        }
    } catch (const EnvioNaoRegistrado& e) {
        // Must come before the general handler, whose text would tell the user to send by hand
        // what already went.
        funcoes::Alerta(e.Message());
    } catch (const std::exception& e) {
        funcoes::Alerta(QStringLiteral("Envio de xmls automáticamente falhou, envie manualmente!\nErro: ") +
                        QString::fromUtf8(e.what()));
    }
    return feitos;
}

// Returns at once; the work goes on in the thread. Only the connection's name and the address
// cross over, because Qt allows a connection to be used only on the thread it belongs to.
void EnviaDadosContator(QSqlDatabase db, const QString& email)
{
    if (email.trimmed().size() <= 3) return;
    const QString origem = db.connectionName();
    QThread* t = QThread::create([origem, email] {
        const QString nome = QStringLiteral("contador-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            // The inner block ends the handle's life before removeDatabase below, which needs the
            // connection out of use. Cloning by name avoids touching the caller's handle from this
            // thread.
            QSqlDatabase propria = QSqlDatabase::cloneDatabase(origem, nome);
            if (!propria.open()) {
                funcoes::Alerta(QStringLiteral("Envio de xmls automáticamente falhou, envie manualmente!\nErro: ") +
                                propria.lastError().text());
            } else {
                ExecutarEnvioContador(propria, email, QDate::currentDate(), QString(), EnviarPorEmail(propria));
                propria.close();
            }
        }
        QSqlDatabase::removeDatabase(nome);
    });
    // The thread object has no parent or other owner, so it deletes itself once finished.
    QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
    t->start();
}

}  // namespace UFuncoesGerais

// The credit-bureau query and its two readers.
#include "registries/consultas/spc.h"

#include "fiscal/framework/xmlseguro.h"
#include "platform/gravacao_inteira.h"
#include "platform/download.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QSqlQuery>
#include <QUrl>

#include <libxml/tree.h>

#include <memory>

namespace registries {

namespace {

// Takes out only these four characters: "123.456.789-09" becomes "12345678909", while a letter
// stays in and is left for the validation to judge.
QString digitosSPC(QString t)
{
    for (QChar c : {u'.', u'/', u'-', u' '}) t.remove(c);
    return t;
}

QString codificaSPC(const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); }

// The element children of a node and their texts, by the answer's tag names.
xmlNodePtr filhoSPC(xmlNodePtr no, const char* nome)
{
    // A null parent gives null, which lets calls be chained without checks. Text nodes, such as
    // the line breaks between tags, are passed over, and the name must match exactly, case
    // included.
    for (xmlNodePtr c = no ? no->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && xmlStrcmp(c->name, reinterpret_cast<const xmlChar*>(nome)) == 0) return c;
    return nullptr;
}

// Goes down one level per name. The first missing step makes the node null and the remaining steps
// keep it null, so an absent section reads as empty texts later on.
xmlNodePtr caminhoSPC(xmlNodePtr no, std::initializer_list<const char*> nomes)
{
    for (const char* n : nomes) no = filhoSPC(no, n);
    return no;
}

// The content is a copy allocated by libxml2, so it must be released with xmlFree after the
// conversion. It includes the text of all descendants, not only the node's own.
QString textoSPC(xmlNodePtr no)
{
    if (!no) return {};
    xmlChar* t = xmlNodeGetContent(no);
    const QString r = QString::fromUtf8(reinterpret_cast<const char*>(t)).trimmed();
    xmlFree(t);
    return r;
}

QString textoFilhoSPC(xmlNodePtr no, const char* nome) { return textoSPC(filhoSPC(no, nome)); }

// Eight digits, year, month and day.
QDate dataSPC(const QString& t)
{
    // Any other length gives an invalid date instead of a guess; LerSPCPessoa relies on that to
    // try the seven-digit form.
    if (t.size() != 8) return {};
    return QDate::fromString(t, QStringLiteral("yyyyMMdd"));
}

// Amounts come as whole cents: "12345" becomes 123.45. Text that is not a number gives a default
// Decimal, so one bad amount does not discard its entry.
Decimal centavosSPC(const QString& t)
{
    bool ok = false;
    const Decimal d = Decimal::fromString(t, &ok);
    return ok ? d / 100 : Decimal();
}

// The first node of the name and its following element siblings.
template <typename Fn>
void irmaosSPC(xmlNodePtr pai, const char* primeiro, Fn&& fn)
{
    // Only the starting point is chosen by name; the later siblings are visited whatever they are
    // called. The callbacks therefore skip an element that lacks their key field, such as the
    // informant or the bank.
    for (xmlNodePtr n = filhoSPC(pai, primeiro); n; n = n->next)
        if (n->type == XML_ELEMENT_NODE) fn(n);
}

// Called only when a section has entries; otherwise the summary keeps its default "NADA CONSTA".
void marcarSPC(ResumoSPC& r, const QString& texto)
{
    r.texto = texto;
    r.vermelho = true;
    r.visivel = true;
}

// Owns the parsed tree. The root and every node reached from it point into that tree, so this
// object must outlive their use.
struct DocumentoSPC {
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc{nullptr, xmlFreeDoc};
    xmlNodePtr raiz = nullptr;
};

// The common start of both readers: parses the text, sets lida and picks up the refusal message.
// Moving the result out does not move the tree, so raiz stays valid.
DocumentoSPC abrirSPC(const QByteArray& xml, RespostaSPC& r)
{
    DocumentoSPC d;
    TXmlSeguro lido = LerXmlSeguro(xml.constData(), int(xml.size()));
    // Ownership is taken at once, so the tree is freed on every way out of the readers.
    d.doc.reset(lido.doc);
    d.raiz = lido.doc ? xmlDocGetRootElement(lido.doc) : nullptr;
    // Says only that there is a document element; a refusal with status 9 counts as read too.
    r.lida = d.raiz != nullptr;
    if (d.raiz && textoSPC(caminhoSPC(d.raiz, {"RESPOSTA-RETORNO", "STATUS-RESPOSTA"})) == QLatin1String("9"))
        r.mensagemStatus9 = textoSPC(caminhoSPC(d.raiz, {"RESPOSTA-RETORNO", "MENSAGEM-RESPOSTA"}));
    return d;
}

// The document element is RESPOSTA; the paths below start under it.
}  // namespace

// Sections the answer does not have leave their lists empty and their summaries at the default, so
// no field needs a presence check here.
RespostaSPC LerSPCPessoa(const QByteArray& xml)
{
    RespostaSPC r;
    DocumentoSPC d = abrirSPC(xml, r);
    if (!d.raiz || !r.mensagemStatus9.isEmpty()) return r;
    xmlNodePtr dados = caminhoSPC(d.raiz, {"REGISTRO-ACSP-CHQ", "CHQ-250-SINTESE-PF", "CHQ-250-DADOS"});
    r.nome = textoFilhoSPC(dados, "CHQ-250-NOME");
    r.documento = textoFilhoSPC(dados, "CHQ-250-CPF");
    const QString nasc = textoFilhoSPC(dados, "CHQ-250-NASCIMENTO");
    r.nascimento = dataSPC(nasc);
    // For example "5031980" is day 5, month 03 and year 1980. The eight-digit form goes the other
    // way round, year first, and was tried above.
    if (!r.nascimento.isValid() && nasc.size() == 7)  // a one-digit day, then month and year
        r.nascimento = QDate(nasc.mid(3, 4).toInt(), nasc.mid(1, 2).toInt(), nasc.left(1).toInt());
    r.mae = textoFilhoSPC(dados, "CHQ-251-MAE");
    r.titulo = textoFilhoSPC(dados, "CHQ-250-TITULO");

    irmaosSPC(caminhoSPC(d.raiz, {"REGISTRO-ACSP-SPC", "SPC-122-DADOS"}), "SPC-125-DEBITO", [&](xmlNodePtr n) {
        const QString informante = textoFilhoSPC(n, "SPC-125-infoRMANTE");
        if (informante.isEmpty()) return;
        r.debitos.append({informante, textoFilhoSPC(n, "SPC-125-CONTRATO"), dataSPC(textoFilhoSPC(n, "SPC-125-OCORRENCIA")),
                          dataSPC(textoFilhoSPC(n, "SPC-125-DISPONIVEL")), centavosSPC(textoFilhoSPC(n, "SPC-125-VALOR"))});
    });
    if (!r.debitos.isEmpty()) marcarSPC(r.resumoSCPC, QString::number(r.debitos.size()) + QStringLiteral(" Pendencias"));

    int soma = 0;
    irmaosSPC(caminhoSPC(d.raiz, {"REGISTRO-ACSP-CHQ", "CHQ-242-DEVOLUCAO"}), "CHQ-242-CCF-BACEN", [&](xmlNodePtr n) {
        const QString banco = textoFilhoSPC(n, "CHQ-242-BANCO");
        if (banco.isEmpty()) return;
        const QString qtd = textoFilhoSPC(n, "CHQ-242-MOTIVO12");
        r.chequesCCF.append({banco, textoFilhoSPC(n, "CHQ-242-AGENCIA"), dataSPC(textoFilhoSPC(n, "CHQ-242-ULTIMO12")), qtd});
        // The summary adds up the occurrences rather than the entries: two banks with "2" and "3"
        // give "5 OCORRÊNCIA(S)". Text that is not a number adds zero.
        soma += qtd.toInt();
    });
    if (!r.chequesCCF.isEmpty()) marcarSPC(r.resumoCCF, QString::number(soma) + QStringLiteral(" OCORRÊNCIA(S)"));

    irmaosSPC(caminhoSPC(d.raiz, {"REGISTRO-ACSP-SPC", "SPC-126-CONSULTA"}), "SPC-126-ANTERIORES", [&](xmlNodePtr n) {
        const QString informante = textoFilhoSPC(n, "SPC-126-infoRMANTE");
        if (informante.isEmpty()) return;
        r.anteriores.append({textoFilhoSPC(n, "SPC-126-TPCREDITO"), informante, dataSPC(textoFilhoSPC(n, "SPC-126-OCORRENCIA"))});
    });
    if (!r.anteriores.isEmpty()) marcarSPC(r.resumoAnteriores, QStringLiteral("CONSTAM infoRMAÇÕES"));
    return r;
}

// Works like the reader for a person but on the company's section. If that section is missing, jur
// is null and the lookups below yield empty texts.
RespostaSPC LerSPCEmpresa(const QByteArray& xml)
{
    RespostaSPC r;
    DocumentoSPC d = abrirSPC(xml, r);
    if (!d.raiz || !r.mensagemStatus9.isEmpty()) return r;
    xmlNodePtr jur = filhoSPC(d.raiz, "REGISTRO-ACSP-JUR");
    xmlNodePtr s = filhoSPC(jur, "JUR-005-SINTESE");
    // The prefix is there even when the tag is empty, so documento is never empty after this line.
    // Consultar takes the digits alone before it compares.
    r.documento = QStringLiteral("CNPJ") + textoFilhoSPC(s, "JUR-005-CNPJ");
    r.razaoSocial = textoFilhoSPC(s, "JUR-005-RAZAO");
    r.inscricao = textoFilhoSPC(s, "JUR-005-inscRICAO");
    r.fantasia = textoFilhoSPC(s, "JUR-005-FANTASIA");
    r.endereco = textoFilhoSPC(s, "JUR-005-ENDERECO");
    r.bairro = textoFilhoSPC(s, "JUR-005-BAIRRO");
    r.cep = textoFilhoSPC(s, "JUR-005-CEP");
    r.cidade = textoFilhoSPC(s, "JUR-005-CIDADE") + QLatin1Char('/') + textoFilhoSPC(s, "JUR-005-UF");
    r.fundacao = dataSPC(textoFilhoSPC(s, "JUR-005-FUNDACAO"));
    const QString situacao = textoFilhoSPC(s, "JUR-005-SITUACAO");
    // Any other code leaves condicao empty.
    if (situacao == QLatin1String("A")) r.condicao = QStringLiteral("ATIVO");
    else if (situacao == QLatin1String("I")) r.condicao = QStringLiteral("INIBIDO");
    xmlNodePtr ramo = filhoSPC(jur, "JUR-002-RM-ATIVIDADE");
    if (ramo) r.ramoAtividade = textoFilhoSPC(ramo, "JUR-002-CODIGO") + QStringLiteral(" - ") + textoFilhoSPC(ramo, "JUR-002-DESCRICAO");
    r.segmento = textoSPC(caminhoSPC(jur, {"JUR-003-SEGMENTO", "JUR-003-DESCRICAO"}));

    xmlNodePtr des = filhoSPC(jur, "JUR-016-DESABONOS");
    r.resumoDesabonos.visivel = true;  // this group stays visible with "NADA CONSTA"
    if (des) {
        xmlNodePtr tot = filhoSPC(des, "JUR-015-TOTAIS");
        r.qtdDesabonos = textoFilhoSPC(tot, "JUR-015-TP-TOTAL");
        r.desabonoDe = dataSPC(textoFilhoSPC(tot, "JUR-015-TP-DEDATA"));
        r.desabonoAte = dataSPC(textoFilhoSPC(tot, "JUR-015-TP-ATEDATA"));
        const QString acumulado = textoFilhoSPC(tot, "JUR-015-VLACUMULADO");
        // A missing total stays an empty text, which keeps it distinct from a total of zero.
        if (!acumulado.isEmpty()) r.totalDesabonos = centavosSPC(acumulado).toStringBR(2, true);
        irmaosSPC(des, "JUR-016-ESTADO-SP", [&](xmlNodePtr n) {
            const QString tipo = textoFilhoSPC(n, "JUR-016-TIPO");
            if (tipo.isEmpty()) return;
            r.desabonos.append({tipo, textoFilhoSPC(n, "JUR-017-CREDOR"), dataSPC(textoFilhoSPC(n, "JUR-016-DATA")),
                                centavosSPC(textoFilhoSPC(n, "JUR-016-VALOR"))});
        });
        if (!r.desabonos.isEmpty()) marcarSPC(r.resumoDesabonos, QString::number(r.desabonos.size()) + QStringLiteral(" OCORRÊNCIA(S)"));
    }
    irmaosSPC(caminhoSPC(jur, {"JUR-014-DEVOLUCAO", "JUR-014-CCF-BACEN"}), "JUR-014-ULTIMO", [&](xmlNodePtr n) {
        const QString banco = textoFilhoSPC(n, "JUR-014-BANCO");
        if (banco.isEmpty()) return;
        // These entries carry no count, so the quantity stays empty and the summary below counts
        // entries, unlike the one for a person.
        r.chequesCCF.append({banco, textoFilhoSPC(n, "JUR-014-AGENCIA"), dataSPC(textoFilhoSPC(n, "JUR-014-DATA")), {}});
    });
    if (!r.chequesCCF.isEmpty()) marcarSPC(r.resumoCCF, QString::number(r.chequesCCF.size()) + QStringLiteral(" OCORRÊNCIA(S)"));
    irmaosSPC(filhoSPC(jur, "JUR-030-SUSTADOS"), "JUR-030-MOTIVO21", [&](xmlNodePtr n) {
        const QString informante = textoFilhoSPC(n, "JUR-030-infoRMANTE");
        if (informante.isEmpty()) return;
        r.sustados.append({textoFilhoSPC(n, "JUR-030-BANCO"), textoFilhoSPC(n, "JUR-030-AGENCIA"), textoFilhoSPC(n, "JUR-030-CONTA"),
                           informante, textoFilhoSPC(n, "JUR-030-CHiniciaL"), textoFilhoSPC(n, "JUR-030-CHFINAL"),
                           textoFilhoSPC(n, "JUR-030-ALINEA"), dataSPC(textoFilhoSPC(n, "JUR-030-REGISTRO"))});
    });
    if (!r.sustados.isEmpty()) marcarSPC(r.resumoSustados, QString::number(r.sustados.size()) + QStringLiteral(" OCORRÊNCIA(S)"));
    irmaosSPC(caminhoSPC(jur, {"JUR-026-CONSULTA", "JUR-026-TOTAIS"}), "JUR-027-PASSAGEM", [&](xmlNodePtr n) {
        const QString informante = textoFilhoSPC(n, "JUR-027-infoRMANTE");
        if (informante.isEmpty()) return;
        // The type of credit is left empty here; only the reader for a person fills it.
        r.anteriores.append({{}, informante, dataSPC(textoFilhoSPC(n, "JUR-027-DATA"))});
    });
    if (!r.anteriores.isEmpty()) marcarSPC(r.resumoAnteriores, QStringLiteral("CONSTAM infoRMAÇÕES"));
    return r;
}

// A station without a row gets an access with three empty texts and no error.
AcessoSPC LerAcessoSPC(int estacao, QSqlDatabase db)
{
    AcessoSPC a;
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT codigo_acesso, senha_acesso, codigo_consulta FROM parametros_spc WHERE estacao = :pEst"),
                     {{QStringLiteral(":pEst"), estacao}});
    if (q.next()) {
        a.codigo = q.value(0).toString().trimmed();
        // Trimmed after revealing, so that the trim acts on the password itself and not on its
        // protected form.
        a.senha = platform::Segredos::revelar(q.value(1).toString()).trimmed();
        a.consulta = q.value(2).toString().trimmed();
    }
    return a;
}

// For a company the order matters: an empty CNPJ gets its own message before the validity check
// would call it invalid, and the name is required last. For a person only the CPF is checked.
QString ConfereEntradaSPC(const EntradaSPC& e)
{
    const QString doc = digitosSPC(e.documento);
    if (e.empresa) {
        if (doc.isEmpty()) return QStringLiteral("CNPJ Tem que ser Preenchido para Consultar");
        if (!funcoes::ValidaCNPJ(doc)) return QStringLiteral("O CNPJ informado não é válido");
        if (e.nome.trimmed().isEmpty()) return QStringLiteral("Razão Social deve Ser Preenchida para Está Consulta");
        return {};
    }
    if (!funcoes::ValidaCPF(doc)) return QStringLiteral("O CPF informado não é válido");
    return {};
}

// Only builds the text and sends nothing. The result contains the password, so anything shown from
// it must go through MascaraSenhaSPC.
QString EnderecoConsultaSPC(const QString& relay, const AcessoSPC& acesso, const EntradaSPC& e)
{
    QString nome = e.nome;
    const std::pair<QChar, QChar> trocas[] = {{u'º', u'o'}, {u'Ã', u'A'}, {u'Í', u'I'}, {u'É', u'E'}, {u'€', u'C'}};
    // The replacement has to precede the encoding, which turns these characters into percent
    // sequences. Letters outside this table go out as encoded UTF-8.
    for (const auto& [de, para] : trocas) nome.replace(de, para);
    QString nasc = e.nascimento;
    // The date goes without separators: "05/03/1980" becomes "05031980".
    nasc.remove(QLatin1Char('/'));
    QString doc = e.documento;
    for (QChar c : {u'-', u'.', u'/'}) doc.remove(c);
    // All final slashes are cut, because the path added below begins with one.
    QString base = relay.trimmed();
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    // Encoding each value keeps an "&" or "=" inside a name from starting another key. A company's
    // query sends the fixed code 880 where a person's sends the station's own.
    return base + QStringLiteral("/spc/consulta.php?COD=") + codificaSPC(acesso.codigo) + QStringLiteral("&PASS=") +
           codificaSPC(acesso.senha) + QStringLiteral("&CONSULT=") +
           codificaSPC(e.empresa ? QStringLiteral("880") : acesso.consulta) + QStringLiteral("&NOME=") + codificaSPC(nome) +
           QStringLiteral("&NASC=") + codificaSPC(nasc.trimmed()) + QStringLiteral("&DOC=") + codificaSPC(doc);
}

QString MascaraSenhaSPC(QString texto, const QString& senha)
{
    // An empty search text would match between all characters and fill the message with asterisks.
    if (senha.isEmpty()) return texto;
    // Both forms are needed: a password "p@ss" stands in the request's address as "p%40ss", while
    // other texts may hold it as typed.
    texto.replace(codificaSPC(senha), QStringLiteral("****"));
    texto.replace(senha, QStringLiteral("****"));
    return texto;
}

// The access is read once, here. A later change to the station's row is seen only by a new object.
ConsultaSPC::ConsultaSPC(QSqlDatabase db, int estacao) : acesso_(LerAcessoSPC(estacao, db)) {}

// One file serves queries about persons and companies alike, each successful query replacing the
// one before.
QString ConsultaSPC::ArquivoResposta() { return QDir(platform::dataDir()).filePath(QStringLiteral("consultaspc.xml")); }

// The text erro carries the first failure through the steps: each later step runs only while it is
// empty, and a single exit below tells it. The stored answer is therefore replaced only after the
// request, the parsing and the document check have passed.
std::optional<RespostaSPC> ConsultaSPC::Consultar(const EntradaSPC& e)
{
    const QString recusa = ConfereEntradaSPC(e);
    if (!recusa.isEmpty()) {
        interlocutor().alerta(recusa);
        return std::nullopt;
    }
    const QString relay = platform::Settings::value(kGrupoSPC, QStringLiteral("Endereco")).toString();
    platform::OpcoesDownload opcoes;
    opcoes.arquivoCA = platform::Settings::value(kGrupoSPC, QStringLiteral("ArquivoCA")).toString();
    opcoes.userAgent = QStringLiteral("QVR-Consulta/1.0");
    // The limit for the whole exchange, in seconds.
    opcoes.segundosTotal = 60;
    opcoes.cabecalhos = {QStringLiteral("Accept: text/html, */*"), QStringLiteral("Content-Type: application/x-www-form-urlencoded")};
    platform::ClienteDownload cliente(opcoes);
    QByteArray corpo;
    const platform::RespostaDownload r = cliente.get(EnderecoConsultaSPC(relay, acesso_, e), &corpo);
    QString erro = r.ok ? QString() : r.erro;
    // Only lida is of interest here, and both readers set it in the same way, so the reader for a
    // person serves for companies too.
    if (erro.isEmpty() && !LerSPCPessoa(corpo).lida) erro = QStringLiteral("A resposta não é um documento XML.");
    if (erro.isEmpty()) {
        // An answer about someone else (a relay that mixed two stations' queries) would be shown, and
        // kept for "Refazer", as this customer's record: refused, the last answer kept.
        const auto numeros = [](const QString& t) {
            QString d;
            for (QChar c : t)
                if (c.isDigit()) d += c;
            return d;
        };
        // A document sent back as a number loses its leading zeros: "01234567890" and "1234567890"
        // have to match. One digit is always left, so "000" becomes "0".
        const auto semZeros = [](QString d) {
            while (d.size() > 1 && d.startsWith(u'0')) d.remove(0, 1);
            return d;
        };
        // Taking the digits alone also removes the "CNPJ" prefix that LerSPCEmpresa adds. An
        // answer that names no document, such as a refusal with status 9, is let through.
        const QString respondido = numeros((e.empresa ? LerSPCEmpresa(corpo) : LerSPCPessoa(corpo)).documento);
        if (!respondido.isEmpty() && semZeros(respondido) != semZeros(numeros(e.documento)))
            erro = QStringLiteral("A resposta é do documento %1, e não do consultado (%2).").arg(respondido, numeros(e.documento));
    }
    if (erro.isEmpty()) {
        QDir().mkpath(platform::dataDir());
        // QSaveFile writes to a temporary file that takes the final name only at commit, so a
        // failure in any step of the chain below leaves the previous answer in place. The
        // permissions are set before the commit, so the file never appears under its name open to
        // others.
        QSaveFile f(ArquivoResposta());
        if (!f.open(QIODevice::WriteOnly) || f.write(corpo) != corpo.size() ||
            !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || !platform::TudoNoDisco(f) || !f.commit())
            erro = QStringLiteral("A resposta não foi gravada. ") + platform::MensagemNaoGravado(ArquivoResposta());
    }
    if (!erro.isEmpty()) {
        // The transport's error may quote the request's address, which carries the password, so
        // the text is masked before it is shown.
        interlocutor().alerta(QStringLiteral("Não foi possível efetuar a consulta, tente novamente!\r") + MascaraSenhaSPC(erro, acesso_.senha));
        return std::nullopt;
    }
    // Read from memory, not from the file just written. A refusal by the bureau is also a result,
    // so the caller has to look at mensagemStatus9 before using the fields.
    return e.empresa ? LerSPCEmpresa(corpo) : LerSPCPessoa(corpo);
}

// The caller must say of which kind the last query was: with the other reader the sections do not
// match and the fields stay empty. Without a stored file there is no result; a file that is not
// XML gives one whose lida is false.
std::optional<RespostaSPC> ConsultaSPC::Refazer(bool empresa) const
{
    QFile f(ArquivoResposta());
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray corpo = f.readAll();
    return empresa ? LerSPCEmpresa(corpo) : LerSPCPessoa(corpo);
}

}  // namespace registries

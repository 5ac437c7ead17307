/*
 * Checks fiscal XML documents, compares a rewritten one with the one read, and runs the small
 * command line around those tasks. For a rewrite, ConferirReescrita reduces both versions to the
 * canonical form and path/value list of one element, compares the forms, and turns to the lists
 * only to word the differences. The signature check feeds a failure text that the state report
 * later reads, and an empty text there means nothing failed. No state is kept between calls;
 * results travel in the returned structures and, for a rewrite, in the output buffer passed by
 * reference.
 */
#include "fiscal/framework/ssl/dfearquivo.h"

#include "fiscal/framework/ssl/dfessl.h"
#include "fiscal/framework/xmlseguro.h"
#include "platform/gravacao_inteira.h"
#include "platform/exception.h"

#include <libxml/c14n.h>
#include <libxml/tree.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTextStream>

namespace dfearquivo {

QByteArray LerArquivo(const QString &caminho, qint64 tamanhoMaximo, const QString &configuracao)
{
    return LerArquivoFiscal(caminho, tamanhoMaximo, configuracao);
}

// Cuts the element out by searching the raw bytes instead of parsing, so what is returned is byte
// for byte what the document holds. It runs from the first opening tag to the last closing tag of
// that name. Empty when either is missing or the closing one comes first.
QByteArray ElementoDosBytes(const QByteArray &x, const QByteArray &tag)
{
    qsizetype ini = -1;
    for (qsizetype p = 0; (p = x.indexOf("<" + tag, p)) >= 0; ++p) {
        // The character after the name must end it, or a longer name would match: for tag "a" in
        // "<ab><a>1</a></ab>" the hit at 0 is followed by 'b' and skipped, and the one at 4 is
        // taken.
        const char c = p + tag.size() + 1 < x.size() ? x[p + tag.size() + 1] : '\0';
        if (c == '>' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ini = p;
            break;
        }
    }
    const qsizetype fim = x.lastIndexOf("</" + tag + ">");
    // The 3 counts "</" and ">". In the example above fim is 8, so 8 + 1 + 3 - 4 = 8 bytes are
    // taken: "<a>1</a>".
    return ini < 0 || fim < ini ? QByteArray() : x.mid(ini, fim + tag.size() + 3 - ini);
}

// A std::exception raised while checking becomes the failure text and does not reach the caller.
// The signer's fields are filled only on success, and `falha` is never empty on failure, since a
// blank message gets a default text.
Verificacao VerificarAssinatura(const QByteArray &documento, const QString &grupo)
{
    Verificacao v;
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetSSLXmlSignLib(xsLibXml2);
    QString erro;
    bool ok = false;
    try {
        ok = ssl.VerificarAssinatura(AnsiString(documento), erro, grupo);
    } catch (const std::exception &e) {
        erro = QString::fromUtf8(e.what());
    }
    if (!ok)
        v.falha = erro.trimmed().isEmpty() ? QStringLiteral("a assinatura não confere") : erro.trimmed();
    else {
        v.cnpjAssinante = ssl.DadosSignatario().CNPJ;
        v.nomeAssinante = ssl.DadosSignatario().RazaoSocial;
    }
    return v;
}

namespace {

// Flattens an element into path/value pairs, recursively and in document order. Attributes get
// "@name" and keep their spaces; an element without child elements gives its trimmed text. Text
// lying directly beside child elements is not listed, nor are namespace declarations, which
// libxml2 keeps apart from the attributes.
void valores(xmlNodePtr no, const QString &caminho, QList<QPair<QString, QString>> &out)
{
    for (xmlAttrPtr a = no->properties; a; a = a->next) {
        xmlChar *v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
        out.append({caminho + QLatin1Char('@') + QString::fromUtf8(reinterpret_cast<const char *>(a->name)),
                    QString::fromUtf8(reinterpret_cast<const char *>(v))});
        xmlFree(v);
    }
    // Names are counted before descending because the index is written only for repeated siblings:
    // two "det" give "det[1]" and "det[2]", a single one stays "det".
    QHash<QString, int> total, visto;
    for (xmlNodePtr f = no->children; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE)
            ++total[QString::fromUtf8(reinterpret_cast<const char *>(f->name))];
    if (total.isEmpty()) {
        xmlChar *v = xmlNodeGetContent(no);
        out.append({caminho, QString::fromUtf8(reinterpret_cast<const char *>(v)).trimmed()});
        xmlFree(v);
        return;
    }
    for (xmlNodePtr f = no->children; f; f = f->next) {
        if (f->type != XML_ELEMENT_NODE)
            continue;
        const QString nome = QString::fromUtf8(reinterpret_cast<const char *>(f->name));
        const int i = ++visto[nome];
        valores(f, caminho + QLatin1Char('/') + nome + (total[nome] > 1 ? QStringLiteral("[%1]").arg(i) : QString()), out);
    }
}

// Depth first, in document order, over the given node, its descendants and its following siblings.
// The name is compared without its namespace.
xmlNodePtr procurar(xmlNodePtr no, const char *nome)
{
    for (; no; no = no->next) {
        if (no->type == XML_ELEMENT_NODE && xmlStrcmp(no->name, BAD_CAST nome) == 0)
            return no;
        if (xmlNodePtr r = procurar(no->children, nome))
            return r;
    }
    return nullptr;
}

} // namespace

// Both fields stay empty when the XML does not parse or has no such element.
Canonico CanonicoDoGrupo(const QByteArray &utf8, const char *grupo)
{
    Canonico r;
    const TXmlSeguro x = LerXmlSeguro(utf8.constData(), int(utf8.size()), "UTF-8");
    if (!x.doc)
        return r;
    xmlNodePtr inf = procurar(xmlDocGetRootElement(x.doc), grupo);
    if (inf) {
        valores(inf, QString::fromLatin1(grupo), r.valores);
        xmlDocPtr so = xmlNewDoc(BAD_CAST "1.0");
        // The element is copied into a document of its own so the canonical form covers it alone,
        // with nothing of what surrounds it. Comments are left out of that form. The copy belongs
        // to `so` and is freed with it.
        xmlDocSetRootElement(so, xmlDocCopyNode(inf, so, 1));
        xmlChar *saida = nullptr;
        const int n = xmlC14NDocDumpMemory(so, nullptr, XML_C14N_1_0, nullptr, 0, &saida);
        if (n >= 0 && saida)
            r.c14n = QByteArray(reinterpret_cast<const char *>(saida), n);
        xmlFree(saida);
        xmlFreeDoc(so);
    }
    xmlFreeDoc(x.doc);
    return r;
}

// Values are paired by path, not by position: changed and removed ones come first in the order
// read, then the added ones. Because a repeated name carries an index, going from one "det" to two
// reports "det" as removed and "det[1]" and "det[2]" as added.
QStringList Mudancas(const Canonico &lido, const Canonico &escrito, const QString &grupo)
{
    QHash<QString, QString> novo;
    for (const auto &v : escrito.valores)
        novo.insert(v.first, v.second);
    QSet<QString> antigos;
    QStringList r;
    for (const auto &v : lido.valores) {
        antigos.insert(v.first);
        const auto it = novo.constFind(v.first);
        if (it == novo.cend())
            r << QStringLiteral("%1: \"%2\" retirado").arg(v.first, v.second);
        else if (*it != v.second)
            r << QStringLiteral("%1: \"%2\" → \"%3\"").arg(v.first, v.second, *it);
    }
    for (const auto &v : escrito.valores)
        if (!antigos.contains(v.first))
            r << QStringLiteral("%1: \"%2\" acrescentado").arg(v.first, v.second);
    // The canonical forms can differ while the lists agree, as with spaces between elements, so
    // the result always has at least one line.
    if (r.isEmpty())
        r << QStringLiteral("%1: os mesmos valores, escritos em outra forma (espaços entre elementos)").arg(grupo);
    return r;
}

QString FalhaAutenticidade(const QString &falhaAssinatura, bool digValConfere)
{
    QStringList r;
    if (!falhaAssinatura.isEmpty())
        r << QStringLiteral("a assinatura digital não confere (%1)").arg(falhaAssinatura);
    if (!digValConfere)
        r << QStringLiteral("o digVal do protocolo de autorização difere do DigestValue da assinatura");
    return r.join(QStringLiteral("; "));
}

QStringList LinhasDoEstado(const EstadoLido &e)
{
    QStringList l;
    QString assinatura = QStringLiteral("Assinada: ") + (e.assinada ? QStringLiteral("sim") : QStringLiteral("não"));
    if (e.assinada)
        assinatura += e.falhaAssinatura.isEmpty() ? QStringLiteral(" (assinatura válida)")
                                                  : QStringLiteral(" (ASSINATURA INVÁLIDA: %1)").arg(e.falhaAssinatura);
    l << assinatura;
    if (e.nProt.isEmpty()) {
        l << QStringLiteral("Protocolo: (sem protocolo)");
    } else {
        l << QStringLiteral("Protocolo: %1  cStat: %2 - %3").arg(e.nProt).arg(e.cStat).arg(e.xMotivo);
        l << (e.digValConfere ? QStringLiteral("digVal do protocolo: confere com a assinatura")
                              : QStringLiteral("digVal do protocolo: NÃO CONFERE com a assinatura (digVal %1, "
                                               "DigestValue %2)")
                                    .arg(e.digVal, e.digestValue));
    }
    // Runs even when there is no protocol, so a document without one must come with digValConfere
    // true to avoid being listed as not authentic.
    const QString falha = FalhaAutenticidade(e.falhaAssinatura, e.digValConfere);
    if (!falha.isEmpty())
        l << QStringLiteral("Autenticidade: documento NÃO AUTÊNTICO como lido: ") + falha;
    for (const QString &a : e.alertas)
        l << QStringLiteral("Alerta: ") + a;
    return l;
}

// An empty result means the canonical forms match and `saida` is untouched. Otherwise the lines
// describe the rewrite as first produced, because the comparison is done before `saida` may be
// replaced.
QStringList ConferirReescrita(const QByteArray &lidos, QByteArray &saida, const char *grupo, bool autenticado,
                              const std::function<QByteArray()> &semAssinatura, const QString &documento)
{
    const Canonico lido = CanonicoDoGrupo(lidos, grupo);
    const Canonico escrito = CanonicoDoGrupo(saida, grupo);
    if (lido.c14n == escrito.c14n)
        return {};
    const QStringList mudancas = Mudancas(lido, escrito, QString::fromLatin1(grupo));
    QStringList r;
    if (autenticado) {
        // A signature over the element read cannot hold for a different canonical form, so the
        // unsigned version takes the output's place. semAssinatura is called only in this case.
        saida = semAssinatura();
        r << QStringLiteral("A reescrita não é canonicamente o %1 lido (%2 valores mudados): a assinatura e o "
                            "protocolo foram retirados, o arquivo gravado não está assinado; o %1 recebido fica no "
                            "arquivo original")
                 .arg(documento)
                 .arg(mudancas.size());
    } else {
        r << QStringLiteral("A reescrita muda %1 valores do %2 lido").arg(mudancas.size()).arg(documento);
    }
    for (const QString &m : mudancas)
        r << QStringLiteral("Valor mudado: ") + m;
    return r;
}

// Takes the content of infModal and declares `ns` on its first tag, since a block cut out of its
// parent no longer inherits the default namespace. With ns "N", "<rodo><x/></rodo>" becomes "<rodo
// xmlns="N"><x/></rodo>". Empty when infModal, searched with a space after its name, is not found
// or not closed.
QByteArray BlocoModal(const QString &xml, const QString &ns)
{
    const qsizetype i = xml.indexOf(QLatin1String("<infModal "));
    if (i < 0)
        return QByteArray();
    const qsizetype ini = xml.indexOf(QLatin1Char('>'), i) + 1;
    const qsizetype fim = xml.indexOf(QLatin1String("</infModal>"), ini);
    if (ini <= 0 || fim < ini)
        return QByteArray();
    QString bloco = xml.mid(ini, fim - ini);
    const qsizetype gt = bloco.indexOf(QLatin1Char('>'));
    const qsizetype sp = bloco.indexOf(QLatin1Char(' '));
    // The name ends at the first space only if that space is inside the tag; a later one belongs
    // to the content.
    const qsizetype fimNome = (sp > 0 && sp < gt) ? sp : gt;
    bloco.insert(fimNome, QStringLiteral(" xmlns=\"%1\"").arg(ns));
    return bloco.toUtf8();
}

// `a` includes the program's name at 0. Returns 0 when done, 1 when a command raised, and 2 for a
// wrong command or argument count. usoExtra only adds a usage line; no command is run for it here.
int ExecutarPrograma(const QStringList &a, const QString &nome, const Comandos &comandos)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const bool resumo = a.size() == 3 && a[1] == QLatin1String("resumo");
    const bool reescrever = a.size() == 4 && a[1] == QLatin1String("reescrever");
    if (!resumo && !reescrever) {
        err << "Uso: " << nome << " resumo <arquivo>\n"
            << "     " << nome << " reescrever <arquivo> <pasta>\n";
        if (!comandos.usoExtra.isEmpty())
            err << "     " << nome << " " << comandos.usoExtra << "\n";
        return 2;
    }
    try {
        QStringList gravados, alertas;
        if (resumo) {
            out << comandos.resumo(a[2]);
            return 0;
        } else {
            const QPair<QString, QStringList> r = comandos.reescrever(a[2], a[3]);
            gravados << r.first;
            alertas = r.second;
        }
        for (const QString &g : gravados)
            out << "Gravado: " << g << "\n";
        for (const QString &al : alertas)
            out << "Alerta: " << al << "\n";
        return 0;
    } catch (const std::exception &e) {
        err << "Erro: " << a[2] << ": " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
}

void GravarArquivo(const QString &caminho, const QByteArray &bytes)
{
    // The folder is created first because the write needs it; the result is not tested, and a
    // failed write is what raises.
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    if (!platform::GravarInteiro(caminho, bytes))
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo: ") + caminho);
}

} // namespace dfearquivo

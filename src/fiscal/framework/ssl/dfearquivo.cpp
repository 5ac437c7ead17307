#include "fiscal/framework/ssl/dfearquivo.h"

#include "fiscal/framework/ssl/dfessl.h"
#include "fiscal/framework/xmlseguro.h"
#include "platform/exception.h"

#include <libxml/c14n.h>
#include <libxml/tree.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

namespace dfearquivo {

QByteArray LerArquivo(const QString &caminho, qint64 tamanhoMaximo, const QString &configuracao)
{
    return LerArquivoFiscal(caminho, tamanhoMaximo, configuracao);
}

QByteArray ElementoDosBytes(const QByteArray &x, const QByteArray &tag)
{
    qsizetype ini = -1;
    for (qsizetype p = 0; (p = x.indexOf("<" + tag, p)) >= 0; ++p) {
        const char c = p + tag.size() + 1 < x.size() ? x[p + tag.size() + 1] : '\0';
        if (c == '>' || c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ini = p;
            break;
        }
    }
    const qsizetype fim = x.lastIndexOf("</" + tag + ">");
    return ini < 0 || fim < ini ? QByteArray() : x.mid(ini, fim + tag.size() + 3 - ini);
}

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

void valores(xmlNodePtr no, const QString &caminho, QList<QPair<QString, QString>> &out)
{
    for (xmlAttrPtr a = no->properties; a; a = a->next) {
        xmlChar *v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
        out.append({caminho + QLatin1Char('@') + QString::fromUtf8(reinterpret_cast<const char *>(a->name)),
                    QString::fromUtf8(reinterpret_cast<const char *>(v))});
        xmlFree(v);
    }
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
    if (r.isEmpty())
        r << QStringLiteral("%1: os mesmos valores, escritos em outra forma (espaços entre elementos)").arg(grupo);
    return r;
}

void GravarArquivo(const QString &caminho, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo: ") + caminho);
    f.write(bytes);
    if (!f.commit())
        throw Exception(QStringLiteral("Não foi possível gravar o arquivo: ") + caminho);
}

} // namespace dfearquivo

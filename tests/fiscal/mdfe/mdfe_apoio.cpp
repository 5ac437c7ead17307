/*
 * Turns fixture models into MDF-e text, signs it, and runs the schema and signature checks over it
 * through the shared CT-e helpers. Both checks answer with an empty string on success and with the
 * program's messages otherwise. The cutting functions at the end search the text itself and give
 * an empty array when the element is missing.
 */
#include "mdfe_apoio.h"

#include <QFile>

namespace mdfetest {

using ctetest::executar;
using ctetest::gravarTemporario;
using ctetest::pastaCertificados;
using ctetest::raizFontes;
using ctetest::Saida;

Escrito escrever(mdfe::TMDFe &m, TpcnTagAssinatura assinatura, const std::function<void(mdfe::TMDFeW &)> &ajuste)
{
    return ctetest::escreverCom<mdfe::TMDFeW>(m, [](mdfe::TMDFeW &w) { mdfefix::configurar(w); }, assinatura, ajuste);
}

Escrito escreverFixture(const QString &nome, TpcnTagAssinatura assinatura)
{
    mdfe::TMDFe m;
    mdfefix::montar(m, nome);
    return escrever(m, assinatura);
}

QString pastaSchemas() { return raizFontes() + QStringLiteral("/data/schemas/mdfe-PL_MDFe_300a"); }

QString errosEsquema(const QByteArray &xml, const QString &xsd)
{
    return ctetest::errosEsquemaEm(pastaSchemas(), xml, xsd);
}

QString errosAssinatura(const QByteArray &xml, const QString &elemento, const QString &ca)
{
    // Without a DTD xmlsec1 does not know that Id is an identifier; --id-attr names it, so the
    // signature's reference to the element can be resolved.
    const Saida s = executar(QStringLiteral("xmlsec1"),
                             {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"),
                              ca.isEmpty() ? pastaCertificados() + QStringLiteral("/ca.pem") : ca, QStringLiteral("--id-attr:Id"),
                              QStringLiteral("http://www.portalfiscal.inf.br/mdfe:") + elemento, gravarTemporario(xml)});
    return s.rc == 0 ? QString() : QString::fromUtf8(s.texto);
}

QByteArray assinar(const QString &xml)
{
    return ssl().Assinar(AnsiString(xml.toUtf8()), QStringLiteral("MDFe"), QStringLiteral("infMDFe")).bytes();
}

QByteArray reenraizado(const QString &xml, const QString &tag)
{
    const qsizetype ini = xml.indexOf(QLatin1Char('<') + tag);
    const QString fecha = QStringLiteral("</") + tag + QLatin1Char('>');
    const qsizetype fim = xml.indexOf(fecha, ini);
    if (ini < 0 || fim < 0)
        return QByteArray();
    QString bloco = xml.mid(ini, fim + fecha.size() - ini);
    // For rodo the insertion point is 5, right after the name. The block inherited its namespace
    // from the root and would lose it when cut out alone.
    bloco.insert(tag.size() + 1, QStringLiteral(" xmlns=\"http://www.portalfiscal.inf.br/mdfe\""));
    return bloco.toUtf8();
}

QByteArray blocoModal(const QString &xml)
{
    const qsizetype i = xml.indexOf(QLatin1String("<infModal "));
    if (i < 0)
        return QByteArray();
    // Steps over infModal's own opening tag: ini is then at the '<' of the modal element, and the
    // letters after it are its name, such as rodo.
    const qsizetype ini = xml.indexOf(QLatin1Char('>'), i) + 1;
    qsizetype fimNome = ini + 1;
    while (fimNome < xml.size() && xml.at(fimNome).isLetter())
        ++fimNome;
    return reenraizado(xml.mid(ini), xml.mid(ini + 1, fimNome - ini - 1));
}

} // namespace mdfetest

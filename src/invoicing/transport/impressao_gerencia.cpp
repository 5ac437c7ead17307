#include "invoicing/transport/impressao_gerencia.h"

#include "fiscal/print/vinculo/impressaodacte.h"
#include "fiscal/print/vinculo/impressaodamdfe.h"
#include "platform/printers.h"
#include "shell/funcoes_sql.h"

namespace transportdesk {

namespace {

using Tipo = ResultadoTransporte::Tipo;

// The XML the action takes, empty when the row has none.
QByteArray XmlDaLinha(QSqlDatabase db, const Descritor& d, int numero, bool previsualizar)
{
    const LinhaTransporte l = LerLinhaTransporte(db, d, numero);
    if (!l.transmitido.isEmpty()) return l.transmitido;
    return previsualizar ? l.gerado : QByteArray();
}

// The printer a print goes to: the one its settings name, else the station's current one (the
// system's default); empty when this computer has none.
QString ImpressoraDaImpressao(const RIDOzDFeReport& impressao)
{
    if (impressao.NumCopias() > 0 && !impressao.Impressora.trimmed().isEmpty()) return impressao.Impressora.trimmed();
    return platform::Printers::current();
}

// Loads the XML into the component's list (cleared first) and prints it with the print's preview
// set for this call only. A print with no printer to go to is refused with what to set.
template <typename Lista>
ResultadoTransporte Imprimir(Lista& lista, RIDOzDFeReport& impressao, const QByteArray& xml, bool previsualizar,
                             const QString& invalido, const QString& documento)
{
    if (!previsualizar && ImpressoraDaImpressao(impressao).isEmpty())
        return ResultadoTransporte::De(Tipo::Recusado, MensagemSemImpressoraTransporte(documento));
    const bool preview = impressao.MostraPreview;
    try {
        lista.Clear();
        if (!lista.LoadFromString(xml) || lista.Count() != 1) {
            lista.Clear();
            return ResultadoTransporte::De(Tipo::Recusado, invalido);
        }
        impressao.MostraPreview = previsualizar;
        lista.Imprimir();
        impressao.MostraPreview = preview;
        lista.Clear();
    } catch (const std::exception& e) {
        impressao.MostraPreview = preview;
        lista.Clear();
        return ResultadoTransporte::De(Tipo::Recusado, funcoes::MensagemErroUsuario(e));
    }
    return ResultadoTransporte::De(Tipo::Exportado, QString());
}

ResultadoTransporte SemLigacao()
{
    return ResultadoTransporte::De(Tipo::Recusado, QStringLiteral("A impressão do documento não está configurada nesta estação."));
}

}  // namespace

QString MensagemSemImpressoraTransporte(const QString& documento)
{
    return QStringLiteral("Nenhuma impressora definida para imprimir nesta estação!\rInstale uma impressora neste computador e "
                          "defina-a como a impressora padrão do sistema para imprimir o %1.")
        .arg(documento);
}

ResultadoTransporte ImprimirCTe(QSqlDatabase db, int numero, TImpressaoDACTe& vinculo, bool previsualizar)
{
    const QByteArray xml = XmlDaLinha(db, DescritorCTe(), numero, previsualizar);
    if (xml.isEmpty()) return ResultadoTransporte::De(Tipo::Recusado, kSemXmlTransporte);
    RIDOzCTe* cte = vinculo.CTe();
    RIDOzCTeDACTEClass* dacte = vinculo.Impressao();
    if (!cte || !dacte) return SemLigacao();
    return Imprimir(cte->Conhecimentos(), *dacte, xml, previsualizar,
                    QStringLiteral("O XML gravado do CT-e %1 não pôde ser lido.").arg(numero), QStringLiteral("DACTe"));
}

ResultadoTransporte ImprimirMDFe(QSqlDatabase db, int numero, TImpressaoDAMDFe& vinculo, bool previsualizar)
{
    const QByteArray xml = XmlDaLinha(db, DescritorMDFe(), numero, previsualizar);
    if (xml.isEmpty()) return ResultadoTransporte::De(Tipo::Recusado, kSemXmlTransporte);
    RIDOzMDFe* mdfe = vinculo.MDFe();
    RIDOzMDFeDAMDFeClass* damdfe = vinculo.Impressao();
    if (!mdfe || !damdfe) return SemLigacao();
    return Imprimir(mdfe->Manifestos(), *damdfe, xml, previsualizar,
                    QStringLiteral("O XML gravado do MDF-e %1 não pôde ser lido.").arg(numero), QStringLiteral("DAMDFe"));
}

}  // namespace transportdesk

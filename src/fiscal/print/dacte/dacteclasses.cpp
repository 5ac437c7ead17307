/*
 * Gives the DACTE prints their common ground: event texts, the contingency key, the link to the
 * CT-e component and texts taken from a document. The print operations of the abstract class
 * throw, so a concrete print has to override those it offers. Data comes from the document passed
 * in or, through VIRaCTE(), from the linked component, with a fallback when none is linked.
 */
#include "fiscal/print/dacte/dacteclasses.h"

#include "fiscal/print/danfe/formatos.h"

#include <QRegularExpression>

using namespace danfe;
using cte::TCTe;

// ---------------------------------------------------------------------------------------------------
// Events

int TEventoCTeImpressao::getcOrgao() const
{
    if (cOrgao != 0) return cOrgao;
    bool ok = false;
    // Without an explicit cOrgao, the first two digits of the key give the state: a key starting
    // with 35 yields 35. An empty key fails the conversion and yields 0.
    const int uf = digitos(chave).left(2).toInt(&ok);
    return ok ? uf : 0;
}

QString TEventoCTeImpressao::getDescEvento() const
{
    // The types listed here have a wording of their own on the print; the rest take the general
    // description.
    switch (tpEvento) {
    case teCCe: return QStringLiteral("Carta de Correcao");
    case teCancelamento: return QStringLiteral("Cancelamento");
    case teEPEC: return QStringLiteral("EPEC");
    case teMultiModal: return QStringLiteral("Registro Multimodal");
    case tePrestDesacordo: return QStringLiteral("Prestacao do Servico em Desacordo");
    case teCancPrestDesacordo: return QStringLiteral("Cancelamento Prestacao do Servico em Desacordo");
    case teGTV: return QStringLiteral("Informacoes da GTV");
    case teComprEntrega: return QStringLiteral("Comprovante de Entrega do CT-e");
    case teCancComprEntrega: return QStringLiteral("Cancelamento do Comprovante de Entrega do CT-e");
    default: return TpEventoToDescStr(tpEvento);
    }
}

QString TEventoCTeImpressao::getTipoEvento() const
{
    if (tpEvento == teNaoMapeado) return {};
    return TpEventoToStr(tpEvento);
}

// ---------------------------------------------------------------------------------------------------
// Contingency key

QString GerarChaveContingenciaCTe(const TCTe& c)
{
    QString cnpj, uf;
    int cMun = 0;
    // Finds the taker of the service. Model 67 has it in toma; the others use toma4 when its
    // document is filled, else the party that toma03 points to. An unknown role leaves the texts
    // empty and cMun at 0, and the key is then built with zeros in those places.
    if (c.ide.modelo == 67) {
        cnpj = c.toma.CNPJCPF;
        uf = c.toma.enderToma.UF;
        cMun = c.toma.enderToma.cMun;
    } else if (!c.ide.toma4.CNPJCPF.trimmed().isEmpty()) {
        cnpj = c.ide.toma4.CNPJCPF;
        uf = c.ide.toma4.enderToma.UF;
        cMun = c.ide.toma4.enderToma.cMun;
    } else {
        switch (c.ide.toma03.Toma) {
        case tmRemetente: cnpj = c.rem.CNPJCPF, uf = c.rem.enderReme.UF, cMun = c.rem.enderReme.cMun; break;
        case tmExpedidor: cnpj = c.exped.CNPJCPF, uf = c.exped.enderExped.UF, cMun = c.exped.enderExped.cMun; break;
        case tmRecebedor: cnpj = c.receb.CNPJCPF, uf = c.receb.enderReceb.UF, cMun = c.receb.enderReceb.cMun; break;
        case tmDestinatario: cnpj = c.dest.CNPJCPF, uf = c.dest.enderDest.UF, cMun = c.dest.enderDest.cMun; break;
        default: break;
        }
    }
    const bool exterior = uf.trimmed().toUpper() == QLatin1String("EX");
    // The first two digits of a municipality code are its state: 3550308 gives 35. Padding to
    // seven keeps a shorter code in position, and a taker abroad gets 99.
    const QString estado = exterior ? QStringLiteral("99") : zeros(cMun, 7).left(2);
    const TpcnTipoEmissao te = c.ide.tpEmis;
    const QString tipo = te == teFSDA ? QStringLiteral("5")
                       : (te == teContingencia || te == teDPEC) ? QStringLiteral("2")
                                                                : QStringLiteral("0");
    // A CPF of 11 digits gets three leading zeros, a taker abroad gets fourteen zeros, and a
    // longer text is cut to 14, so the key keeps its length.
    const QString doc = (exterior ? QString() : digitos(cnpj)).rightJustified(14, u'0', true);
    // raw() counts ten-thousandths, so dividing by 100 after rounding gives cents: 1234.56 is
    // 12345600 raw, then 123456, padded to 00000000123456.
    const QString valor = QString::number(c.vPrest.vTPrest.roundTo(2).raw() / 100).rightJustified(14, u'0', true);
    const QString icms = c.imp.ICMS.ICMS00.vICMS.isZero() ? QStringLiteral("2") : QStringLiteral("1");
    const QString outra = c.imp.ICMS.ICMSOutraUF.vICMSOutraUF.isZero() ? QStringLiteral("2") : QStringLiteral("1");
    // The parts add up to 2 + 1 + 14 + 14 + 1 + 1 + 2 = 35 digits, and the check digit makes 36.
    // Each part must keep its fixed width.
    const QString chave = estado + tipo + doc + valor + icms + outra + zeros(c.ide.dhEmi.isZero() ? 0 : c.ide.dhEmi.day(), 2);
    int soma = 0, peso = 2;
    // Modulo 11 from the right, with weights 2 to 9 starting over at 2. A key ending in 15 begins
    // with 5 * 2 + 1 * 3 = 13.
    for (qsizetype i = chave.size() - 1; i >= 0; --i) {
        soma += chave[i].digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit, so both become 0. A
    // remainder of 2 gives 9.
    return chave + QString::number((resto == 0 || resto == 1) ? 0 : 11 - resto);
}

// ---------------------------------------------------------------------------------------------------
// Link

RIDOzCTeDACTEClass* ICTeImpressao::DACTE() const { return static_cast<RIDOzCTeDACTEClass*>(ImpressaoLigada()); }
void ICTeImpressao::SetDACTE(RIDOzCTeDACTEClass* valor) { SetImpressaoLigada(valor); }

RIDOzCTeDACTEClass::RIDOzCTeDACTEClass() = default;

bool RIDOzCTeDACTEClass::Aceita(const TComponenteDFe& componente) const
{
    return dynamic_cast<const ICTeImpressao*>(&componente) != nullptr;
}

void RIDOzCTeDACTEClass::RecusarTipo() const { throw ERIDOzCTeException(QStringLiteral("DACTE deve ser do tipo RIDOzCTE")); }

// ---------------------------------------------------------------------------------------------------
// Operations of the abstract component

void RIDOzCTeDACTEClass::ImprimirDACTe(TCTe*) { throw ERIDOzCTeException(QStringLiteral("ImprimirDACTE")); }
void RIDOzCTeDACTEClass::ImprimirDACTePDF(TCTe*) { throw ERIDOzCTeException(QStringLiteral("ImprimirDACTEPDF")); }
void RIDOzCTeDACTEClass::ImprimirDACTePDF(QIODevice*, TCTe*) { throw ERIDOzCTeException(QStringLiteral("ImprimirDACTEPDF")); }
void RIDOzCTeDACTEClass::ImprimirEVENTO(TCTe*) { throw ERIDOzCTeException(QStringLiteral("ImprimirEVENTO")); }
void RIDOzCTeDACTEClass::ImprimirEVENTOPDF(TCTe*) { throw ERIDOzCTeException(QStringLiteral("ImprimirEVENTOPDF")); }
void RIDOzCTeDACTEClass::ImprimirINUTILIZACAO(TCTe*) { throw ERIDOzCTeException(QStringLiteral("ImprimirINUTILIZACAO")); }
void RIDOzCTeDACTEClass::ImprimirINUTILIZACAOPDF(TCTe*) { throw ERIDOzCTeException(QStringLiteral("ImprimirINUTILIZACAOPDF")); }

// A document passed in takes precedence; null means all documents of the linked component, in
// their order. With neither, the list is empty.
QList<TCTe*> RIDOzCTeDACTEClass::Documentos(TCTe* c) const
{
    QList<TCTe*> l;
    if (c) l << c;
    else if (ICTeImpressao* comp = VIRaCTE())
        for (int i = 0; i < comp->QuantidadeConhecimentos(); ++i) l << comp->Conhecimento(i);
    return l;
}

QString RIDOzCTeDACTEClass::GetSeparadorPathPDF(const QString& APath) const
{
    ICTeImpressao* comp = VIRaCTE();
    // The first document supplies the CNPJ, IE, model and possibly the date of the folder, so
    // without one the path is returned unchanged.
    if (!comp || comp->QuantidadeConhecimentos() < 1) return APath;
    const TCTe& c = *comp->Conhecimento(0);
    const TDateTime data = comp->EmissaoPathCTe() ? c.ide.dhEmi : TDateTime::now();
    QString literal;
    if (comp->AdicionarLiteral()) {
        // A model of 0 takes its name from the component; one that matches no case leaves the
        // literal empty.
        if (c.ide.modelo == 57) literal = QStringLiteral("CTe");
        else if (c.ide.modelo == 67) literal = QStringLiteral("CTeOS");
        else if (c.ide.modelo == 0) literal = comp->GetNomeModeloDFe();
    }
    return comp->GetPath(APath, literal, c.Emit.CNPJ, c.Emit.IE, data, literal);
}

QString RIDOzCTeDACTEClass::GetTextoResumoCanhoto(const TCTe& c) const
{
    return QStringLiteral("EMIT: ") + c.Emit.xNome + QStringLiteral(" - EMISSÃO: ") + data(c.ide.dhEmi)
        + QStringLiteral("  -  TOMADOR: ") + dacte::Tomador(c).xNome + QStringLiteral(" - VALOR A RECEBER: R$ ")
        + FormatarValorUnitario(Decimal::fromCurrency(c.vPrest.vRec));
}

QString RIDOzCTeDACTEClass::ChaveContingencia(const TCTe& c) const
{
    // A linked component has the last word on the key; the local calculation serves a print used
    // on its own.
    if (ICTeImpressao* comp = VIRaCTE()) return comp->GerarChaveContingencia(c);
    return GerarChaveContingenciaCTe(c);
}

// ---------------------------------------------------------------------------------------------------
// Shared texts

namespace dacte {

// The returned Parte points at the address inside c, so it must not outlive the document. An
// unknown role gives an empty Parte, whose address has to be tested before use.
Parte Tomador(const TCTe& c)
{
    const cte::TToma4& t4 = c.ide.toma4;
    if (!t4.xNome.isEmpty()) return {t4.CNPJCPF, t4.IE, t4.xNome, t4.fone, &t4.enderToma};
    switch (c.ide.toma03.Toma) {
    case tmRemetente: return {c.rem.CNPJCPF, c.rem.IE, c.rem.xNome, c.rem.fone, &c.rem.enderReme};
    case tmExpedidor: return {c.exped.CNPJCPF, c.exped.IE, c.exped.xNome, c.exped.fone, &c.exped.enderExped};
    case tmRecebedor: return {c.receb.CNPJCPF, c.receb.IE, c.receb.xNome, c.receb.fone, &c.receb.enderReceb};
    case tmDestinatario: return {c.dest.CNPJCPF, c.dest.IE, c.dest.xNome, c.dest.fone, &c.dest.enderDest};
    default: return {};
    }
}

QString TituloPDF(const TCTe& c, const QString& prefixo) { return prefixo + numeroAgrupado(c.ide.nCT); }

QString PalavrasChavePDF(const TCTe& c)
{
    return QStringLiteral("Número:") + numeroAgrupado(c.ide.nCT) + QStringLiteral("; Data de emissão: ") + data(c.ide.dhEmi)
        + QStringLiteral("; Destinatário: ") + c.dest.xNome + QStringLiteral("; CNPJ: ") + c.dest.CNPJCPF;
}

QString TrocarBR(QString texto)
{
    // Matches the break tag both escaped and plain, in upper or lower case. Being static, the
    // expression is built only once.
    static const QRegularExpression br(QStringLiteral("&lt;BR&gt;|<BR>"), QRegularExpression::CaseInsensitiveOption);
    return texto.replace(br, QStringLiteral("\n"));
}

}  // namespace dacte

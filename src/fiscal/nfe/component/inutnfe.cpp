/*
 * Writes the inutNFe request and reads it back, alone or with its answer, from a stored
 * ProcInutNFe. GerarXML builds the Id through MontarId and then the elements in their fixed order,
 * collecting alerts instead of stopping. LerXML decodes a file and passes it to LerXMLFromString,
 * which fills the request and signature fields and leaves the answer to TRetInutNFe::LerXml.
 * Reading depends on order: rExtrai selects a group and the field reads that follow work on it.
 */
#include "fiscal/nfe/component/inutnfe.h"
#include "fiscal/nfe/component/leitura_retorno.h"

#include "fiscal/framework/codificacaoxml.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "platform/virautil.h"

#include <QFile>

#include <exception>

namespace {

// A missing or unknown tpAmb counts as homologation, so a damaged file is not taken for a
// production one.
TpcnTipoAmbiente ambienteInutilizacao(TLeitor &l)
{
    bool ok = false;
    const TpcnTipoAmbiente a = StrToTpAmb(ok, retorno_nfe::Texto(l, "tpAmb"));
    return ok ? a : taHomologacao;
}
// The issuer of a state-51 range may be a person (CPF); elsewhere it is always a CNPJ.
QString emitente(TLeitor &l, int cUF)
{
    return cUF == 51 ? l.rCampoCNPJCPF() : retorno_nfe::Texto(l, "CNPJ");
}

} // namespace

// Accepts a bare answer as well as a ProcInutNFe. False means that no usable group was found or
// that reading raised; in the second case the fields read so far keep their values.
bool TRetInutNFe::LerXml()
{
    try {
        TLeitor &l = FLeitor;
        // The Id comes from the request part, so a bare answer leaves it empty.
        if (!l.rExtrai(1, QStringLiteral("inutNFe")).isEmpty())
            Id = l.rAtributo(QStringLiteral("Id"));
        // retInutNFe has to be tried first: a ProcInutNFe also holds the request's infInut, and
        // starting there would read the request instead of the answer. Thanks to the short
        // circuit, infInut is selected only when there is no retInutNFe.
        if (l.rExtrai(1, QStringLiteral("retInutNFe")).isEmpty() && l.rExtrai(1, QStringLiteral("infInut")).isEmpty())
            return false;
        versao = l.rAtributo(QStringLiteral("versao"));
        tpAmb = ambienteInutilizacao(l);
        verAplic = retorno_nfe::Texto(l, "verAplic");
        cStat = retorno_nfe::Inteiro(l, "cStat");
        xMotivo = retorno_nfe::Texto(l, "xMotivo");
        cUF = retorno_nfe::Inteiro(l, "cUF");
        ano = retorno_nfe::Inteiro(l, "ano");
        // cUF must be read before this line, because it decides whether a CPF is accepted.
        CNPJ = emitente(l, cUF);
        Modelo = retorno_nfe::Inteiro(l, "mod");
        Serie = retorno_nfe::Inteiro(l, "serie");
        nNFIni = retorno_nfe::Inteiro(l, "nNFIni");
        nNFFin = retorno_nfe::Inteiro(l, "nNFFin");
        dhRecbto = l.rCampo(tcDatHor, QStringLiteral("dhRecbto")).value<TDateTime>();
        nProt = retorno_nfe::Texto(l, "nProt");
        // Comes last because it selects another group; the answer's fields above could no longer
        // be read after it.
        if (!l.rExtrai(1, QStringLiteral("infInut")).isEmpty())
            xJust = retorno_nfe::Texto(l, "xJust");
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// State 35, year 2024, model 55, series 1 and numbers 10 to 20 give "ID3524", the 14-digit CNPJ,
// "55001", "000000010" and "000000020".
QString TinutNFe::MontarId(int ACUF, int AAno, const QString &ACNPJ, int AModelo, int ASerie, int ANumIni, int ANumFin)
{
    QString doc = VIRaUtil::OnlyNumber(ACNPJ);
    // Three zeros bring an 11-digit CPF to the 14 places of a CNPJ, so the Id keeps its length and
    // the later parts their positions.
    if (ACUF == 51 && doc.size() == 11)
        doc.prepend(QStringLiteral("000"));
    // The year is padded to four digits and its last two are kept, so 2024 and 24 both give "24".
    return QStringLiteral("ID") + QString::asprintf("%02d", ACUF) + QString::asprintf("%04d", AAno).right(2) + doc
        + QString::asprintf("%02d%03d%09d%09d", AModelo, ASerie, ANumIni, ANumFin);
}

bool TinutNFe::GerarXML()
{
    TGerador &g = FGerador;
    // Alerts and text from an earlier call are dropped, so the same object can build again and the
    // result speaks of this call only.
    g.ListaDeAlertas().clear();
    g.SetArquivoFormatoXML(QString());
    IDInutilizacao = MontarId(cUF, ano, CNPJ, modelo, serie, nNFIni, nNFFin);
    g.wGrupo(QStringLiteral("inutNFe xmlns=\"") + retorno_nfe::kNsNFe + QStringLiteral("\" versao=\"") + Versao.trimmed()
             + QLatin1Char('"'));
    g.wGrupo(QStringLiteral("infInut Id=\"") + IDInutilizacao + QLatin1Char('"'));
    // 43 is "ID" (2) + state (2) + year (2) + issuer (14) + model (2) + series (3) + two numbers
    // (9 each). A shorter Id usually means an incomplete issuer document.
    if (IDInutilizacao.size() < 43)
        g.wAlerta(QStringLiteral("DP04"), QStringLiteral("ID"), QString(), QStringLiteral("ID de inutilização inválido"));
    g.wCampo(tcStr, QStringLiteral("DP05"), QStringLiteral("tpAmb"), 1, 1, 1, TpAmbToStr(tpAmb),
             QStringLiteral("Identificação do Ambiente"));
    g.wCampo(tcStr, QStringLiteral("DP06"), QStringLiteral("xServ"), 10, 10, 1, QStringLiteral("INUTILIZAR"),
             QStringLiteral("Descrição do serviço"));
    g.wCampo(tcInt, QStringLiteral("DP07"), QStringLiteral("cUF"), 2, 2, 1, cUF,
             QStringLiteral("Código do UF (Unidade da Federação)"));
    if (!ValidarCodigoUF(cUF))
        g.wAlerta(QStringLiteral("DP07"), QStringLiteral("cUF"), QStringLiteral("Código do UF (Unidade da Federação)"),
                  ERR_MSG_INVALIDO);
    // The element holds two digits, so 2024 becomes 24. The member itself changes, but a second
    // call builds the same Id because MontarId uses the last two digits.
    if (ano > 2000)
        ano -= 2000;
    g.wCampo(tcInt, QStringLiteral("DP08"), QStringLiteral("ano"), 2, 2, 1, ano, QStringLiteral("Ano"));
    const QString doc = VIRaUtil::OnlyNumber(CNPJ);
    // The document goes in without the zeros used in the Id; for state 51 it may be a CPF or a
    // CNPJ, elsewhere it must be a valid CNPJ.
    if (cUF == 51)
        g.wCampoCNPJCPF(QStringLiteral("DP09"), QStringLiteral("DP09"), doc);
    else {
        g.wCampo(tcStr, QStringLiteral("DP09"), QStringLiteral("CNPJ"), 14, 14, 1, doc, QStringLiteral("CNPJ(MF)"));
        if (!ValidarCNPJ(doc))
            g.wAlerta(QStringLiteral("DP09"), QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), ERR_MSG_INVALIDO);
    }
    g.wCampo(tcInt, QStringLiteral("DP10"), QStringLiteral("mod"), 2, 2, 1, modelo, QStringLiteral("Modelo"));
    g.wCampo(tcInt, QStringLiteral("DP11"), QStringLiteral("serie"), 1, 3, 1, serie,
             QStringLiteral("Série do Documento Fiscal"));
    g.wCampo(tcInt, QStringLiteral("DP12"), QStringLiteral("nNFIni"), 1, 9, 1, nNFIni, QStringLiteral("Numero inicial"));
    g.wCampo(tcInt, QStringLiteral("DP13"), QStringLiteral("nNFFin"), 1, 9, 1, nNFFin, QStringLiteral("Numero final"));
    // A range of one number (first equal to last) raises no alert.
    if (nNFFin < nNFIni)
        g.wAlerta(QStringLiteral("DP13"), QStringLiteral("nNFFin"), QStringLiteral("Numero final"),
                  QStringLiteral("O numero final não pode ser menor que o inicial"));
    const TGeradorOpcoes &o = g.Opcoes();
    // filtered here with its own line-break rule (";"), so the writer must not escape it a second time
    g.wCampo(tcStr, QStringLiteral("CP14"), QStringLiteral("xJust"), 15, 255, 1,
             FiltrarTextoXML(o.RetirarEspacos, xJust, o.RetirarAcentos), QStringLiteral("Justificativa"), false);
    g.wGrupo(QStringLiteral("/infInut"));
    // Only a request that already carries a signature, such as a loaded one, writes it here. The
    // service's new request has an empty URI and is signed afterwards as finished text.
    if (!FSignature.URI.isEmpty()) {
        FSignature.Gerador().Opcoes().IdentarXML = o.IdentarXML;
        FSignature.GerarXML();
        g.wTexto(FSignature.Gerador().ArquivoFormatoXML());
    }
    g.wGrupo(QStringLiteral("/inutNFe"));
    return g.ListaDeAlertas().isEmpty();
}

bool TinutNFe::LerXML(const QString &CaminhoArquivo)
{
    // A file that cannot be opened gives false and leaves the object as it was.
    QFile f(CaminhoArquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return LerXMLFromString(CodificacaoXML::Decodificar(f.readAll()));
}

bool TinutNFe::LerXMLFromString(const QString &AXML)
{
    bool resultado = false;
    try {
        TLeitor &l = FLeitor;
        l.SetArquivo(AXML);
        if (!l.rExtrai(1, QStringLiteral("infInut")).isEmpty()) {
            resultado = true;
            // The text is kept exactly as given; for a 563 the service hands it on as the stored
            // voiding.
            XML = AXML;
            IDInutilizacao = l.rAtributo(QStringLiteral("Id"));
            Versao = l.rAtributo(QStringLiteral("versao"));
            tpAmb = ambienteInutilizacao(l);
            cUF = retorno_nfe::Inteiro(l, "cUF");
            ano = retorno_nfe::Inteiro(l, "ano");
            // Here too cUF must be read first, since it selects CPF or CNPJ.
            CNPJ = emitente(l, cUF);
            modelo = retorno_nfe::Inteiro(l, "mod");
            serie = retorno_nfe::Inteiro(l, "serie");
            nNFIni = retorno_nfe::Inteiro(l, "nNFIni");
            nNFFin = retorno_nfe::Inteiro(l, "nNFFin");
            xJust = retorno_nfe::Texto(l, "xJust");
        }
        if (!l.rExtrai(1, QStringLiteral("Signature")).isEmpty()) {
            if (!l.rExtrai(2, QStringLiteral("Reference")).isEmpty())
                FSignature.URI = l.rAtributo(QStringLiteral("URI"));
            // Reading the Reference moved the reader to that inner group. Signature is selected
            // again because SignatureValue and X509Certificate lie outside Reference.
            l.rExtrai(1, QStringLiteral("Signature"));
            FSignature.DigestValue = retorno_nfe::Texto(l, "DigestValue");
            FSignature.SignatureValue = retorno_nfe::Texto(l, "SignatureValue");
            FSignature.X509Certificate = retorno_nfe::Texto(l, "X509Certificate");
        }
    } catch (const std::exception &) {
        return false;
    }
    // The answer gets a reader of its own, so its group selection does not disturb this object's.
    TRetInutNFe r;
    r.Leitor().SetArquivo(AXML);
    resultado = r.LerXml();
    // Without a request Id from infInut, the Id and environment found by the answer's reader are
    // used.
    if (IDInutilizacao.isEmpty()) {
        IDInutilizacao = r.Id;
        tpAmb = r.tpAmb;
    }
    // Copied field by field, so a field added to TRetInutNFe must be added here too or it is lost
    // on loading. The copy also runs when the answer could not be read, so values of an earlier
    // load do not remain.
    TRetInutNFe &d = FRetInutNFe;
    d.versao = r.versao;
    d.Id = r.Id;
    d.tpAmb = r.tpAmb;
    d.verAplic = r.verAplic;
    d.cStat = r.cStat;
    d.xMotivo = r.xMotivo;
    d.cUF = r.cUF;
    d.xJust = r.xJust;
    d.ano = r.ano;
    d.CNPJ = r.CNPJ;
    d.Modelo = r.Modelo;
    d.Serie = r.Serie;
    d.nNFIni = r.nNFIni;
    d.nNFFin = r.nNFFin;
    d.dhRecbto = r.dhRecbto;
    d.nProt = r.nProt;
    return resultado;
}

// Only the Id's digits are used, so the name is 41 digits plus the suffix once GerarXML or a load
// has set the Id.
QString TinutNFe::ObterNomeArquivo() const
{
    return VIRaUtil::OnlyNumber(IDInutilizacao) + QStringLiteral("-ped-inu.xml");
}

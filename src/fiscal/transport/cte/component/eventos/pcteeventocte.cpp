// The CT-e event model and the writer of one eventoCTe. The detail kinds are rows of one table: the
// element, its schema, the description's bounds and alert ID, and the step that writes the rest.

#include "fiscal/transport/cte/component/eventos/pcteeventocte.h"

#include "fiscal/framework/dfeutil.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace cte {

// Builds the XML text of one CT-e event from the model in memory. GerarXML resets the generator,
// settles the layout version, stores the event Id, writes the common header and then looks up the
// event kind in kDetalhes, whose row names the element and the function that writes its body.
// Those functions share one Escrita, a bundle of references to the generator, the event and the
// time zone settings, with helpers that trim, format and check values. Problems are gathered as
// alerts in the generator instead of stopping the writing, and the result depends on that list
// being empty at the end.
QVR_NFE_ASSIGN_DEFINIR(TRetInfEvento)
QVR_NFE_ASSIGN_DEFINIR(TInfCorrecaoCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TInfEspecieEventoItem)
QVR_NFE_ASSIGN_DEFINIR(TInfRemDest)
QVR_NFE_ASSIGN_DEFINIR(TInfGTVCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TInfEntregaCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TDetEvento)
QVR_NFE_ASSIGN_DEFINIR(TInfEvento)

const QString kCondicaoUsoCCeCTe = QStringLiteral(
    "A Carta de Correcao e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a utilizacao de carta "
    "de correcao, para regularizacao de erro ocorrido na emissao de documentos fiscais relativos a prestacao de servico "
    "de transporte, desde que o erro nao esteja relacionado com: I - as variaveis que determinam o valor do imposto tais "
    "como: base de calculo, aliquota, diferenca de preco, quantidade, valor da prestacao;II - a correcao de dados "
    "cadastrais que implique mudanca do emitente, tomador, remetente ou do destinatario;III - a data de emissao ou de "
    "saida.");

namespace {

// The contingency authority of an EPEC by the state of the key.
int orgaoEPEC(int uf)
{
    // An unreadable key reaches here as 0 and shares this branch. Example: a key starting 41 gives
    // 35.
    if ((uf >= 11 && uf <= 17) || (uf >= 21 && uf <= 25) || (uf >= 27 && uf <= 29) || (uf >= 31 && uf <= 33)
        || (uf >= 41 && uf <= 43) || uf == 52 || uf == 53 || uf == 0)
        return 35;
    // State 35 cannot be its own contingency authority, so it goes to 43 with these others; a key
    // starting 35 gives 43.
    if (uf == 26 || uf == 35 || uf == 50 || uf == 51)
        return 43;
    // A number in neither list, such as 99, yields 0 instead of a guessed authority.
    return 0;
}

int ufDaChave(const QString &chave, bool &ok)
{
    // The key is read as it stands, without stripping non-digits: "3524..." gives 35 with ok true,
    // while an empty key or one starting with letters gives 0 with ok false. Callers test ok
    // before using the number.
    return chave.left(2).toInt(&ok);
}

} // namespace

int TInfEvento::getcOrgao() const
{
    bool ok = false;
    const int uf = ufDaChave(chCTe, ok);
    // Tested before the stored code, so a cOrgao set by the caller has no effect on an EPEC.
    if (tpEvento == teEPEC)
        return orgaoEPEC(ok ? uf : 0);
    // Zero means "not stored". With cOrgao 0 and a key starting 31 the result is 31; with cOrgao
    // 91 it is 91, whatever the key says.
    if (cOrgao != 0)
        return cOrgao;
    return ok ? uf : 0;
}

namespace {

// Texts by event kind, unaccented. Several kinds share a text (teEPEC and teEPECNFe, for
// instance), so a kind cannot be recovered from its description. The table is wider than
// kDetalhes; for a kind present in both, the text's length must fit the bounds of its kDetalhes
// row.
constexpr CodeRow<TpcnTpEvento> kDescEvento[] = {
    {teCCe, u"Carta de Correcao"},
    {teCancelamento, u"Cancelamento"},
    {teManifDestConfirmacao, u"Confirmacao da Operacao"},
    {teManifDestCiencia, u"Ciencia da Operacao"},
    {teManifDestDesconhecimento, u"Desconhecimento da Operacao"},
    {teManifDestOperNaoRealizada, u"Operacao nao Realizada"},
    {teEncerramento, u"Encerramento"},
    {teEPEC, u"EPEC"},
    {teInclusaoCondutor, u"Inclusao Condutor"},
    {teMultiModal, u"Registro Multimodal"},
    {teRegistroPassagem, u"Registro de Passagem"},
    {teRegistroPassagemBRId, u"Registro de Passagem BRId"},
    {teEPECNFe, u"EPEC"},
    {teRegistroCTe, u"CT-e Autorizado para NF-e"},
    {teRegistroPassagemNFeCancelado, u"Registro de Passagem para NF-e Cancelado"},
    {teRegistroPassagemNFeRFID, u"Registro de Passagem para NF-e RFID"},
    {teCTeCancelado, u"CT-e Cancelado"},
    {teMDFeCancelado, u"MDF-e Cancelado"},
    {teVistoriaSuframa, u"Vistoria SUFRAMA"},
    {teConfInternalizacao, u"Confirmacao de Internalizacao da Mercadoria na SUFRAMA"},
    {teCTeAutorizado, u"CT-e Autorizado"},
    {teMDFeAutorizado, u"MDF-e Autorizado"},
    {tePrestDesacordo, u"Prestacao do Servico em Desacordo"},
    {teGTV, u"Informacoes da GTV"},
    {teMDFeAutorizado2, u"MDF-e Autorizado"},
    {teMDFeCancelado2, u"MDF-e Cancelado"},
    {teAutCteComplementar, u"Autorizado CTe Complemetnar"},
    {teCancCteComplementar, u"Cancelado CTe Complementar"},
    {teCTeSubstituicao, u"CTe de Substituicao"},
    {teCTeAnulacao, u"CTe de Anulacao"},
    {teLiberacaoEPEC, u"Liberacao de EPEC"},
    {teLiberacaoPrazoCanc, u"Liberacao Prazo Cancelamento"},
    {teAutorizadoRedespacho, u"Autorizado Redespacho"},
    {teautorizadoRedespIntermed, u"Autorizado Redespacho Intermediario"},
    {teAutorizadoSubcontratacao, u"Autorizado Subcontratacao"},
    {teautorizadoServMultimodal, u"Autorizado Servico Vinculado Multimodal"},
    {teComprEntrega, u"Comprovante de Entrega do CT-e"},
    {teCancComprEntrega, u"Cancelamento do Comprovante de Entrega do CT-e"},
    {teCancPrestDesacordo, u"Cancelamento Prestacao do Servico em Desacordo"},
    {teInsucessoEntregaCTe, u"Insucesso na Entrega do CT-e"},
    {teCancInsucessoEntregaCTe, u"Cancelamento do Insucesso de Entrega do CT-e"},
};

} // namespace

// Derived from tpEvento through the table; the descEvento field held in the detail plays no part
// in it.
QString TInfEvento::DescEvento() const { return EnumeradoToStr<TpcnTpEvento>(tpEvento, kDescEvento); }

QString IdEventoCTe(const QString &tipoEvento, const QString &chave, int nSeqEvento, TVersaoCTe versao)
{
    // This width must agree with the maximum GerarXML gives to nSeqEvento.
    const int digitos = versao >= TVersaoCTe::ve400 ? 3 : 2;
    // The key loses any non-digit first. Sequence 1 becomes "01" below 4.00 and "001" from it.
    // Padding does not truncate, so a number wider than the field lengthens the Id.
    return QStringLiteral("ID") + tipoEvento + OnlyNumber(chave)
        + QString::number(nSeqEvento).rightJustified(digitos, QLatin1Char('0'));
}

// ---------------------------------------------------------------------------------------------------
// The writer

namespace {

// What each body function receives. It owns nothing: the generator, event and time zone settings
// are references, so an Escrita must not outlive the GerarXML call that creates it. The version
// and validarIE are copies taken at that moment.
struct Escrita {
    TGerador &g;
    const TInfEvento &e;
    const TTimeZoneConf &fuso;
    TVersaoCTe versao;
    bool validarIE;
    const TDetEvento &d() const { return e.detEvento; }
    void str(const char *id, const char *tag, int min, int max, const QString &v, int occ = 1,
             const char *desc = "") const
    {
        // Trimming happens here, so the length bounds apply to the text without outer spaces. An
        // occ of 0 marks the field as optional, 1 as required.
        g.wCampo(tcStr, QLatin1String(id), QLatin1String(tag), min, max, occ, v.trimmed(), desc);
    }
    void num(const char *id, const char *tag, int min, int max, qint64 v, int occ = 1) const
    {
        g.wCampo(tcInt, QLatin1String(id), QLatin1String(tag), min, max, occ, v, "");
    }
    void valor(const char *id, const char *tag, const Currency &v, int occ, const char *desc) const
    {
        g.wCampo(tcDe2, QLatin1String(id), QLatin1String(tag), 1, 15, occ, v, desc);
    }
    void dec(TpcnTipoCampo t, const char *id, const char *tag, int max, const Decimal &v, int occ) const
    {
        // The field type t carries the number of decimals, as with tcDe4 for qCarga and tcDe6 for
        // the coordinates; max bounds the written length.
        g.wCampo(t, QLatin1String(id), QLatin1String(tag), 1, max, occ, v, "");
    }
    // A moment with the offset of the issuer's state (the state of the key).
    void momento(const char *id, const char *tag, const TDateTime &v) const
    {
        bool ok = false;
        const int uf = ufDaChave(e.chCTe, ok);
        // A zero moment is handed on as empty text instead of being formatted as a date. When the
        // key has no readable state, 0 is passed as the state.
        str(id, tag, 25, 25, v.isZero() ? QString() : DateTimeWithTimeZone(v, ok ? uf : 0, fuso), 1, "Data de emissão");
    }
    void uf(const char *id, const char *tag, const QString &v, int occ = 1) const
    {
        str(id, tag, 2, 2, v, occ, "Sigla da UF");
        // An empty UF is not checked here, which keeps an optional field from raising an
        // invalid-state alert.
        if (!v.trimmed().isEmpty() && !ValidarUF(v.trimmed()))
            g.wAlerta(QLatin1String(id), QLatin1String(tag), QStringLiteral("Sigla da UF"), ERR_MSG_INVALIDO);
    }
    // A state registration: omitted when empty; "ISENTO" as it stands, else its digits.
    void ie(const char *id, const QString &v, const QString &ufIE, bool validar) const
    {
        const QString t = v.trimmed();
        if (t.isEmpty())
            return;
        // The comparison is exact and case sensitive, after trimming. "12.345-6" is written as
        // "123456".
        const QString escrito = t == QLatin1String("ISENTO") ? t : OnlyNumber(t);
        str(id, "IE", 0, 14, escrito, 1, "Inscrição Estadual");
        // Checked against the rules of ufIE and in the form that was written. A failure adds an
        // alert, but the element is already in the text.
        if (validar && !ValidarIE(escrito, ufIE))
            g.wAlerta(QLatin1String(id), QStringLiteral("IE"), QStringLiteral("Inscrição Estadual"), ERR_MSG_INVALIDO);
    }
    void chavesNFe() const
    {
        // One infEntrega group per key, shared by the delivery proof and the failed delivery. An
        // empty list writes nothing.
        for (const TInfEntregaCollectionItem *i : d().infEntrega) {
            g.wGrupo(QStringLiteral("infEntrega"), QLatin1String("EP11"));
            str("EP12", "chNFe", 44, 44, i->chNFe);
            g.wGrupo(QStringLiteral("/infEntrega"), QLatin1String("EP11"));
        }
    }
};

void corpoCCe(const Escrita &w)
{
    for (const TInfCorrecaoCollectionItem *c : w.d().infCorrecao) {
        w.g.wGrupo(QStringLiteral("infCorrecao"), QLatin1String("EP03"));
        w.str("EP04", "grupoAlterado", 1, 20, c->grupoAlterado);
        w.str("EP05", "campoAlterado", 1, 20, c->campoAlterado);
        w.str("EP06", "valorAlterado", 1, 500, c->valorAlterado);
        w.num("EP07", "nroItemAlterado", 2, 2, c->nroItemAlterado, 0);
        w.g.wGrupo(QStringLiteral("/infCorrecao"), QLatin1String("EP03"));
    }
    // Taken from the constant, not from the detail's xCondUso, so the text goes out even if
    // SetxCondUso was never called.
    w.str("EP08", "xCondUso", 1, 5000, kCondicaoUsoCCeCTe);
}

void corpoCancelamento(const Escrita &w)
{
    w.str("EP03", "nProt", 15, 15, w.d().nProt);
    w.str("EP04", "xJust", 15, 255, w.d().xJust);
}

void corpoEPEC(const Escrita &w)
{
    const TDetEvento &d = w.d();
    w.str("EP04", "xJust", 15, 255, d.xJust);
    w.valor("EP05", "vICMS", d.vICMS, 1, "Valor do ICMS");
    w.valor("EP05", "vICMSST", d.vICMSST, 0, "Valor do ICMS");
    w.valor("EP06", "vTPrest", d.vTPrest, 1, "Valor total da prestação do serviço");
    w.valor("EP07", "vCarga", d.vCarga, 1, "Valor total da mercadoria");
    // The group's name depends on the layout: toma04 in 2.00, toma4 in later ones. It is kept in a
    // variable so that the closing tag matches the opening one.
    const QString grupo = w.versao == TVersaoCTe::ve200 ? QStringLiteral("toma04") : QStringLiteral("toma4");
    w.g.wGrupo(grupo, QLatin1String("EP08"));
    w.str("EP09", "toma", 1, 1, TpTomadorToStr(d.toma), 1, "Tomador do Serviço");
    w.uf("EP10", "UF", d.UF);
    w.g.wCampoCNPJCPF(QStringLiteral("EP11"), QStringLiteral("EP12"), d.CNPJCPF);
    // Checked in every EPEC, without regard to validarIE, and against the UF written just above
    // for the same party.
    w.ie("EP13", d.IE, d.UF, true);
    w.g.wGrupo(QLatin1Char('/') + grupo, QLatin1String("EP08"));
    w.str("EP14", "modal", 2, 2, TpModalToStr(d.modal), 1, "Tipo de Modal");
    w.uf("EP15", "UFIni", d.UFIni);
    w.uf("EP16", "UFFim", d.UFFim);
    // Layout 2.00 ends at UFFim; these two elements exist from 3.00 on.
    if (w.versao >= TVersaoCTe::ve300) {
        // Fixed at "0": the detail's tpCTe is not consulted.
        w.str("EP17", "tpCTe", 1, 1, QStringLiteral("0"), 1, "Tipo do Conhecimento");
        w.momento("EP18", "dhEmi", d.dhEmi);
    }
}

void corpoMultimodal(const Escrita &w)
{
    w.str("EP03", "xRegistro", 15, 1000, w.d().xRegistro);
    w.str("EP04", "nDoc", 1, 43, w.d().nDoc, 0);
}

void corpoPrestDesacordo(const Escrita &w)
{
    // A constant flag, since the event itself states the disagreement; only the remark comes from
    // the model.
    w.str("EP03", "indDesacordoOper", 1, 1, QStringLiteral("1"));
    w.str("EP04", "xObs", 15, 255, w.d().xOBS);
}

// Writes one party of a GTV, sender or recipient. The alert IDs come in as arguments because the
// same fields are numbered differently in each group: the name is EP19 in rem and EP25 in dest.
void parte(const Escrita &w, const char *grupo, const char *idCNPJ, const char *idCPF, const char *idIE,
           const char *idUF, const char *idNome, const TInfRemDest &p)
{
    w.g.wGrupo(QLatin1String(grupo));
    w.g.wCampoCNPJCPF(QLatin1String(idCNPJ), QLatin1String(idCPF), p.CNPJCPF);
    // Unlike the EPEC's, this registration is checked only when ValidarInscricoes was set on the
    // event.
    w.ie(idIE, p.IE, p.UF, w.validarIE);
    w.str(idUF, "UF", 2, 2, p.UF, 1, "Sigla da UF");
    w.str(idNome, "xNome", 2, 60, p.xNome, 1, "Razão Social ou Nome");
    w.g.wGrupo(QLatin1Char('/') + QLatin1String(grupo));
}

void corpoGTV(const Escrita &w)
{
    // Each GTV is a complete group with its own species list and both parties. rem and dest are
    // plain members, not pointers, so their groups are written even when nothing was filled in.
    for (const TInfGTVCollectionItem *i : w.d().infGTV) {
        w.g.wGrupo(QStringLiteral("infGTV"), QLatin1String("EP03"));
        w.str("EP04", "nDoc", 20, 20, i->nDoc);
        w.str("EP05", "id", 20, 20, i->id);
        w.str("EP06", "serie", 3, 3, i->serie, 0);
        w.str("EP07", "subserie", 3, 3, i->subserie, 0);
        // Written as a bare date of 10 characters, with no time or offset, so it does not go
        // through momento.
        w.g.wCampo(tcDat, QLatin1String("EP08"), QLatin1String("dEmi"), 10, 10, 1, i->dEmi, "");
        w.num("EP09", "nDV", 1, 1, i->nDV);
        w.dec(tcDe4, "EP10", "qCarga", 15, i->qCarga, 1);
        for (const TInfEspecieEventoItem *e : i->infEspecie) {
            w.g.wGrupo(QStringLiteral("infEspecie"), QLatin1String("EP11"));
            w.str("EP12", "tpEspecie", 1, 1, TEspecieToStr(e->tpEspecie));
            w.valor("EP13", "vEspecie", e->vEspecie, 0, "");
            w.g.wGrupo(QStringLiteral("/infEspecie"), QLatin1String("EP11"));
        }
        parte(w, "rem", "EP15", "EP16", "EP17", "EP18", "EP19", i->rem);
        parte(w, "dest", "EP21", "EP22", "EP23", "EP24", "EP25", i->dest);
        w.str("EP26", "placa", 7, 7, i->placa, 0, "Placa do Veículo");
        w.str("EP27", "UF", 2, 2, i->UF, 0, "Sigla da UF");
        w.str("EP28", "RNTRC", 6, 8, i->RNTRC, 0, "Registro Nacional de Transportadores Rodoviários de Carga");
        w.g.wGrupo(QStringLiteral("/infGTV"), QLatin1String("EP03"));
    }
}

void corpoComprovante(const Escrita &w)
{
    const TDetEvento &d = w.d();
    w.str("EP03", "nProt", 15, 15, d.nProt);
    // Elements come out in the order of these calls, which is not that of the alert IDs: EP05
    // precedes EP04. Sorting the calls by ID would change the document.
    w.momento("EP05", "dhEntrega", d.dhEntrega);
    w.str("EP04", "nDoc", 2, 20, d.nDoc);
    w.str("EP06", "xNome", 2, 60, d.xNome);
    w.dec(tcDe6, "EP07", "latitude", 10, d.latitude, 0);
    w.dec(tcDe6, "EP08", "longitude", 11, d.longitude, 0);
    w.str("EP09", "hashEntrega", 28, 28, d.hashEntrega);
    w.momento("EP10", "dhHashEntrega", d.dhHashEntrega);
    w.chavesNFe();
}

void corpoCancComprovante(const Escrita &w)
{
    w.str("IP03", "nProt", 15, 15, w.d().nProt);
    w.str("IP04", "nProtCE", 15, 15, w.d().nProtCE);
}

// The value comes from the common nProt field but goes out as nProtEvPrestDes; there is no
// separate field for it in the model.
void corpoCancDesacordo(const Escrita &w) { w.str("EP03", "nProtEvPrestDes", 1, 15, w.d().nProt); }

void corpoInsucesso(const Escrita &w)
{
    const TDetEvento &d = w.d();
    w.str("EP03", "nProt", 15, 15, d.nProt);
    w.momento("EP05", "dhTentativaEntrega", d.dhTentativaEntrega);
    // Also written ahead of its ID order, as in corpoComprovante.
    w.num("EP04", "nTentativa", 3, 3, d.nTentativa, 0);
    w.str("EP06", "tpMotivo", 1, 1, tpMotivoToStr(d.tpMotivo));
    w.str("EP07", "xJustMotivo", 25, 250, d.xJustMotivo, 0);
    w.dec(tcDe6, "EP08", "latitude", 10, d.latitude, 0);
    w.dec(tcDe6, "EP09", "longitude", 11, d.longitude, 0);
    w.str("EP10", "hashTentativaEntrega", 28, 28, d.hashTentativaEntrega);
    w.momento("EP11", "dhHashTentativaEntrega", d.dhHashTentativaEntrega);
    w.chavesNFe();
}

void corpoCancInsucesso(const Escrita &w)
{
    w.str("IP03", "nProt", 15, 15, w.d().nProt);
    w.str("IP04", "nProtIE", 15, 15, w.d().nProtIE);
}

// One detail kind: its element and schema, the bounds and alert ID of the description written, and
// the step that writes the rest.
struct Detalhe {
    TpcnTpEvento tipo;
    const char *elemento;
    TSchemaCTe esquema;
    const char *idDesc;
    int minDesc, maxDesc;
    // Called between the opening and closing of the element, after descEvento; it writes neither
    // of those itself.
    void (*corpo)(const Escrita &);
};

// To support another kind, add a row here, a body function and a text in kDescEvento. The bounds
// count the characters of that text: "Carta de Correcao" has 17, hence 17 and 17, while "Registro
// Multimodal" has 19 within 19 to 23.
constexpr Detalhe kDetalhes[] = {
    {teCCe, "evCCeCTe", TSchemaCTe::schevCCeCTe, "EP02", 17, 17, corpoCCe},
    {teCancelamento, "evCancCTe", TSchemaCTe::schevCancCTe, "EP02", 12, 12, corpoCancelamento},
    {teEPEC, "evEPECCTe", TSchemaCTe::schevEPECCTe, "EP02", 4, 4, corpoEPEC},
    {teMultiModal, "evRegMultimodal", TSchemaCTe::schevRegMultimodal, "EP02", 19, 23, corpoMultimodal},
    {tePrestDesacordo, "evPrestDesacordo", TSchemaCTe::schevPrestDesacordo, "EP02", 33, 33, corpoPrestDesacordo},
    {teGTV, "evGTV", TSchemaCTe::schevGTV, "EP02", 18, 33, corpoGTV},
    {teComprEntrega, "evCECTe", TSchemaCTe::schevCECTe, "EP02", 30, 46, corpoComprovante},
    {teCancComprEntrega, "evCancCECTe", TSchemaCTe::schevCancCECTe, "IP02", 12, 46, corpoCancComprovante},
    {teCancPrestDesacordo, "evCancPrestDesacordo", TSchemaCTe::schevCancPrestDesacordo, "EP02", 46, 46, corpoCancDesacordo},
    {teInsucessoEntregaCTe, "evIECTe", TSchemaCTe::schevIECTe, "EP02", 28, 46, corpoInsucesso},
    {teCancInsucessoEntregaCTe, "evCancIECTe", TSchemaCTe::schevCancIECTe, "IP02", 12, 44, corpoCancInsucesso},
};

const Detalhe *detalheDe(TpcnTpEvento t)
{
    // The first matching row wins, so a kind should appear once. The pointer returned refers to
    // the static table and stays valid; null means the kind has no detail group.
    for (const Detalhe &d : kDetalhes)
        if (d.tipo == t)
            return &d;
    return nullptr;
}

} // namespace

TSchemaCTe EsquemaDoEventoCTe(TpcnTpEvento tipo)
{
    const Detalhe *d = detalheDe(tipo);
    return d ? d->esquema : TSchemaCTe::schErro;
}

QString ElementoDoEventoCTe(TpcnTpEvento tipo)
{
    const Detalhe *d = detalheDe(tipo);
    // A kind without a row gives an empty string, the counterpart of schErro above.
    return d ? QString::fromLatin1(d->elemento) : QString();
}

bool TEventoCTe::GerarXML(int indice)
{
    TGerador &g = *FGerador;
    // Alerts and text from an earlier call would otherwise mix with this one, and the old alerts
    // would make the final result false.
    g.ListaDeAlertas().clear();
    g.SetArquivoFormatoXML(QString());
    bool ok = false;
    VersaoDF = StrToVersaoCTe(ok, Versao);
    // An unrecognised Versao is treated as layout 2.00 for every version decision below, but the
    // attributes still carry the Versao text as given. VersaoDF is overwritten in each call, so
    // setting it beforehand has no effect.
    if (!ok)
        VersaoDF = TVersaoCTe::ve200;
    // Covers an empty list as well, since index 0 is then already out of range. The text stays
    // empty because it was reset above.
    if (indice < 0 || indice >= Evento.Count()) {
        g.wAlerta(QStringLiteral("EP01"), QStringLiteral("infEvento"), QStringLiteral("Evento"),
                  QStringLiteral("Nenhum evento informado"));
        return false;
    }
    TInfEventoCollectionItem &item = *Evento.Items(indice);
    TInfEvento &e = item.InfEvento;
    // Must come after VersaoDF is settled, because the version is copied into it.
    const Escrita w{g, e, FTimeZoneConf, VersaoDF, ValidarInscricoes};

    g.wGrupo(QStringLiteral("eventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"")
             + VIRaUtil::EscapeXml(Versao) + QLatin1Char('"'));
    // Stored in the event as well as written, so the caller can read the Id after the call.
    e.Id = IdEventoCTe(e.TipoEvento(), e.chCTe, e.nSeqEvento, VersaoDF);
    g.wGrupo(QStringLiteral("infEvento Id=\"") + VIRaUtil::EscapeXml(e.Id) + QLatin1Char('"'));
    // 54 is 2 for "ID", 6 for the code, 44 for the key and 2 for the sequence. An empty key leaves
    // just 10 characters and raises the alert.
    if (e.Id.size() < 54)
        g.wAlerta(QStringLiteral("EP04"), QStringLiteral("ID"), QString(), QStringLiteral("ID de Evento inválido"));
    w.num("EP05", "cOrgao", 1, 2, e.getcOrgao());
    w.str("EP06", "tpAmb", 1, 1, TpAmbToStr(e.tpAmb), 1, "Identificação do Ambiente");
    const QString doc = OnlyNumber(e.CNPJ);
    // The field holds either document, so the digit count chooses the tag: 11 for a CPF, 14 for a
    // CNPJ. Punctuation is removed before counting.
    if (doc.size() == 11) {
        w.str("EP07", "CPF", 11, 11, doc, 1, "CPF");
        if (!ValidarCPF(doc))
            g.wAlerta(QStringLiteral("HP11"), QStringLiteral("CPF"), QStringLiteral("CPF"), ERR_MSG_INVALIDO);
    } else if (doc.size() == 14) {
        w.str("EP07", "CNPJ", 14, 14, doc, 1, "CNPJ(MF)");
        if (!ValidarCNPJ(doc))
            g.wAlerta(QStringLiteral("HP10"), QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), ERR_MSG_INVALIDO);
    }
    w.str("EP08", "chCTe", 44, 44, e.chCTe, 1, "Chave do DFe");
    // Checks the key as a whole, beyond the length bound of the field above.
    if (!ValidarChave(e.chCTe))
        g.wAlerta(QStringLiteral("EP08"), QStringLiteral("chCTe"), QString(), QStringLiteral("Chave de CTe inválida"));
    bool okUF = false;
    const int ufEmitente = ufDaChave(e.chCTe, okUF);
    // Only layouts from 3.00 carry the offset; 2.00 takes the plain date-time. The two forms
    // differ in length, which is why the field below accepts a range instead of a fixed size.
    const QString dh = e.dhEvento.isZero() ? QString()
        : VersaoDF >= TVersaoCTe::ve300 ? DateTimeWithTimeZone(e.dhEvento, okUF ? ufEmitente : 0, FTimeZoneConf)
                                        : DateTimeTodh(e.dhEvento);
    w.str("EP09", "dhEvento", 1, 27, dh, 1, "Data de emissão");
    // The same code that went into the Id, turned into a number.
    w.num("EP10", "tpEvento", 6, 6, e.TipoEvento().toLongLong());
    w.num("EP11", "nSeqEvento", 1, VersaoDF >= TVersaoCTe::ve400 ? 3 : 2, e.nSeqEvento);
    g.wGrupo(QStringLiteral("detEvento versaoEvento=\"") + VIRaUtil::EscapeXml(Versao) + QLatin1Char('"'));
    // A kind without a row leaves detEvento with no content and adds no alert at this point.
    if (const Detalhe *d = detalheDe(e.tpEvento)) {
        const QString elemento = QString::fromLatin1(d->elemento);
        g.wGrupo(elemento);
        // Comes first inside the element for every kind, which is why it is written here and not
        // in the body functions.
        w.str(d->idDesc, "descEvento", d->minDesc, d->maxDesc, e.DescEvento());
        d->corpo(w);
        g.wGrupo(QLatin1Char('/') + elemento);
    }
    // detEvento, infEvento and eventoCTe are still open at this point; the shared closing step
    // receives the item's signature and the name of the root.
    FecharEventoDFe(g, item.signature, QStringLiteral("eventoCTe"));
    // Evaluated after closing, so alerts from that step count too. On false the generated text
    // remains in the generator, but it should not be taken as a valid event.
    return g.ListaDeAlertas().isEmpty();
}

} // namespace cte

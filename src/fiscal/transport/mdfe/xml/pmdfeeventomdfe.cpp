// The event model and the writer of one eventoMDFe. The detail kinds are rows of one table: the
// element, the description text and its bounds, the alert IDs, and the step that writes the rest.

#include "fiscal/transport/mdfe/xml/pmdfeeventomdfe.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/transport/mdfe/xml/pmdfemdfew.h"
#include "platform/virautil.h"

using VIRaUtil::OnlyNumber;

namespace mdfe {

// Writes the first event of a TEventoMDFe as one eventoMDFe text. GerarXML writes the fields
// shared by the event kinds, then looks up the row of kDetalhes for the event's type and lets that
// row supply the element name, the bounds and the function for the remaining fields. Those
// functions receive an Escrita, which ties the writer to the event being written. Problems in the
// values are collected as alerts in the writer and do not stop the text, so the result depends on
// the alert list being cleared at the start.
QVR_NFE_ASSIGN_DEFINIR(TRetInfEvento)
QVR_NFE_ASSIGN_DEFINIR(TInfDocCollectionItem)
QVR_NFE_ASSIGN_DEFINIR(TInfViagens)
QVR_NFE_ASSIGN_DEFINIR(TDetEvento)
QVR_NFE_ASSIGN_DEFINIR(TInfEvento)

int TInfEvento::getcOrgao() const
{
    // A stored code wins; zero counts as not stored.
    if (cOrgao != 0)
        return cOrgao;
    bool ok = false;
    // The first two digits of the key are the state, so a key starting with 35 gives 35. An empty
    // or non-numeric start gives 0.
    const int uf = chMDFe.left(2).toInt(&ok);
    return ok ? uf : 0;
}

namespace {

// Some types share one text (teEPEC and teEPECNFe, for example), so a description cannot be turned
// back into a single type. The table also covers types that have no row in kDetalhes.
constexpr CodeRow<TpcnTpEvento> kDescEvento[] = {
    {teCCe, u"Carta de Correcao"},
    {teCancelamento, u"Cancelamento"},
    {teManifDestConfirmacao, u"Confirmacao da Operacao"},
    {teManifDestCiencia, u"Ciencia da Operacao"},
    {teManifDestDesconhecimento, u"Desconhecimento da Operacao"},
    {teManifDestOperNaoRealizada, u"Operacao nao Realizada"},
    {teEncerramento, u"Encerramento"},
    {teEPEC, u"EPEC"},
    {teEPECNFe, u"EPEC"},
    {teInclusaoCondutor, u"Inclusao Condutor"},
    {teMultiModal, u"Registro Multimodal"},
    {teRegistroPassagem, u"Registro de Passagem"},
    {teRegistroPassagemBRId, u"Registro de Passagem BRId"},
    {teRegistroCTe, u"CT-e Autorizado para NF-e"},
    {teRegistroPassagemNFeCancelado, u"Registro de Passagem para NF-e Cancelado"},
    {teRegistroPassagemNFeRFID, u"Registro de Passagem para NF-e RFID"},
    {teCTeCancelado, u"CT-e Cancelado"},
    {teMDFeCancelado, u"MDF-e Cancelado"},
    {teMDFeCancelado2, u"MDF-e Cancelado"},
    {teVistoriaSuframa, u"Vistoria SUFRAMA"},
    {teConfInternalizacao, u"Confirmacao de Internalizacao da Mercadoria na SUFRAMA"},
    {teCTeAutorizado, u"CT-e Autorizado"},
    {teMDFeAutorizado, u"MDF-e Autorizado"},
    {teMDFeAutorizado2, u"MDF-e Autorizado"},
    {teInclusaoDFe, u"Inclusao DF-e"},
    {tePagamentoOperacao, u"Pagamento Operacao MDF-e"},
    {teEncerramentoFisco, u"Encerramento Fisco"},
    {teConfirmaServMDFe, u"Confirmacao Servico Transporte"},
    {teAlteracaoPagtoServMDFe, u"Alteracao Pagamento Servico MDFe"},
};

} // namespace

QString TInfEvento::DescEvento() const { return EnumeradoToStr<TpcnTpEvento>(tpEvento, kDescEvento); }

// With a six-digit code and a 44-digit key the result has 2 + 6 + 44 + 2 = 54 characters. Sequence
// 5 is written as "05" and 99 as "99", while 100 takes three digits and makes the Id 55 long.
QString IdEventoMDFe(const QString &tipoEvento, const QString &chave, int nSeqEvento)
{
    return QStringLiteral("ID") + tipoEvento + OnlyNumber(chave) +
           QString::number(nSeqEvento).rightJustified(nSeqEvento < 100 ? 2 : 3, QLatin1Char('0'));
}

// Punctuation is removed before the lengths are tested. For 14 digits and a series from 910 to
// 969, both ends included, the first three digits are dropped, so "000" followed by an 11-digit
// CPF returns just the CPF. GerarXML then chooses the tag by this length.
QString DocumentoEmitenteEvento(const QString &cnpjcpf, const QString &chave)
{
    const QString d = OnlyNumber(cnpjcpf);
    const int serie = ExtrairSerieChaveAcesso(OnlyNumber(chave));
    if (d.size() == 14 && serie >= 910 && serie <= 969)
        return d.mid(3);
    return d;
}

// ---------------------------------------------------------------------------------------------------
// The writer

namespace {

// Holds references only, so it must not outlive the writer and the event. Text is trimmed before
// it reaches the writer, so outer blanks do not count towards the bounds.
struct Escrita {
    TGerador &g;
    const TInfEvento &e;
    void str(const char *id, const char *tag, int min, int max, const QString &v, int occ = 1) const
    {
        g.wCampo(tcStr, QLatin1String(id), QLatin1String(tag), min, max, occ, v.trimmed(), "");
    }
    void num(const char *id, const char *tag, int min, int max, qint64 v) const
    {
        g.wCampo(tcInt, QLatin1String(id), QLatin1String(tag), min, max, 1, v, "");
    }
    const TDetEvento &d() const { return e.detEvento; }
};

void corpoCancelamento(const Escrita &w) { w.str("EP04", "xJust", 15, 255, w.d().xJust); }

void corpoEncerramento(const Escrita &w)
{
    w.g.wCampo(tcDat, QStringLiteral("EP04"), QStringLiteral("dtEnc"), 10, 10, 1, w.d().dtEnc, QString());
    w.num("EP05", "cUF", 2, 2, w.d().cUF);
    w.num("EP06", "cMun", 7, 7, w.d().cMun);
}

// The driver is wrapped in its own group, and this kind is the one whose row has no nProt before
// it.
void corpoCondutor(const Escrita &w)
{
    w.g.wGrupo(QStringLiteral("condutor"), QLatin1String("EP03"));
    w.str("EP04", "xNome", 1, 60, w.d().xNome);
    w.str("EP05", "CPF", 11, 11, w.d().CPF);
    w.g.wGrupo(QStringLiteral("/condutor"), QLatin1String("EP03"));
}

void corpoInclusaoDFe(const Escrita &w)
{
    w.num("HP04", "cMunCarrega", 7, 7, w.d().cMunCarrega);
    w.str("HP05", "xMunCarrega", 2, 60, w.d().xMunCarrega);
    // One infDoc group is written per item in list order; an empty list writes none.
    for (const TInfDocCollectionItem *i : w.d().infDoc) {
        w.g.wGrupo(QStringLiteral("infDoc"), QLatin1String("HP06"));
        w.num("HP07", "cMunDescarga", 7, 7, i->cMunDescarga);
        w.str("HP08", "xMunDescarga", 2, 60, i->xMunDescarga);
        w.str("HP09", "chNFe", 44, 44, i->chNFe);
        w.g.wGrupo(QStringLiteral("/infDoc"), QLatin1String("HP06"));
    }
}

void corpoPagamento(const Escrita &w)
{
    w.g.wGrupo(QStringLiteral("infViagens"), QLatin1String("HP04"));
    w.num("HP05", "qtdViagens", 5, 5, w.d().infViagens.qtdViagens);
    w.num("HP06", "nroViagem", 5, 5, w.d().infViagens.nroViagem);
    w.g.wGrupo(QStringLiteral("/infViagens"), QLatin1String("HP04"));
    for (const TinfPagCollectionItem *p : w.d().infPag)
        GerarInfPagMDFe(w.g, *p);
}

// Unlike corpoPagamento, which writes every infPag, this kind carries a single one: Items(0) is
// written and later items are ignored. With an empty list the alert makes GerarXML return false,
// though the text is still completed.
void corpoAlteracaoPagamento(const Escrita &w)
{
    if (w.d().infPag.Count() == 0) {
        w.g.wAlerta(QStringLiteral("#"), QStringLiteral("infPag"), QStringLiteral("Informações do pagamento"),
                    QStringLiteral("Nenhum valor informado"));
        return;
    }
    GerarInfPagMDFe(w.g, *w.d().infPag.Items(0));
}

// One detail kind: its element, the description written and its bounds and alert ID, whether nProt
// follows it, and the step that writes the rest.
struct Detalhe {
    TpcnTpEvento tipo;
    const char *elemento;
    const char *idDesc;
    int maxDesc;
    const char *idProt; // null: no nProt
    void (*corpo)(const Escrita &);
};

// Each maxDesc equals the length of that type's text in kDescEvento: "Encerramento" has 12
// characters and "Inclusao Condutor" 17. Changing a description there means changing its bound
// here. A null corpo means the element ends after nProt.
constexpr Detalhe kDetalhes[] = {
    {teCancelamento, "evCancMDFe", "EP02", 12, "EP03", corpoCancelamento},
    {teEncerramento, "evEncMDFe", "EP02", 12, "EP03", corpoEncerramento},
    {teInclusaoCondutor, "evIncCondutorMDFe", "EP02", 17, nullptr, corpoCondutor},
    {teInclusaoDFe, "evIncDFeMDFe", "HP02", 13, "HP03", corpoInclusaoDFe},
    {tePagamentoOperacao, "evPagtoOperMDFe", "HP02", 24, "HP03", corpoPagamento},
    {teConfirmaServMDFe, "evConfirmaServMDFe", "HP02", 30, "HP03", nullptr},
    {teAlteracaoPagtoServMDFe, "evAlteracaoPagtoServMDFe", "HP02", 32, "HP03", corpoAlteracaoPagamento},
};

// Returns null for a type without a row, in which case GerarXML writes detEvento with no detail
// element in it.
const Detalhe *detalheDe(TpcnTpEvento t)
{
    for (const Detalhe &d : kDetalhes)
        if (d.tipo == t)
            return &d;
    return nullptr;
}

} // namespace

bool TEventoMDFe::GerarXML()
{
    TGerador &g = *FGerador;
    // The return value is "no alerts", so alerts left from an earlier run would make a good event
    // fail. The old text is cleared too, which leaves it empty when there is no event.
    g.ListaDeAlertas().clear();
    g.SetArquivoFormatoXML(QString());
    if (Evento.Count() == 0) {
        g.wAlerta(QStringLiteral("EP01"), QStringLiteral("infEvento"), QStringLiteral("Evento"),
                  QStringLiteral("Nenhum evento informado"));
        return false;
    }
    TInfEventoCollectionItem &item = *Evento.Items(0);
    TInfEvento &e = item.InfEvento;
    const Escrita w{g, e};

    g.wGrupo(QStringLiteral("eventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"") +
             VIRaUtil::EscapeXml(Versao) + QLatin1Char('"'));
    // The Id is rebuilt on each run and stored in the event, replacing whatever it held, before
    // the attribute is written from it.
    e.Id = IdEventoMDFe(e.TipoEvento(), e.chMDFe, e.nSeqEvento);
    g.wGrupo(QStringLiteral("infEvento Id=\"") + VIRaUtil::EscapeXml(e.Id) + QLatin1Char('"'));
    // 54 is the length with a full key and a two-digit sequence. A shorter key falls below it,
    // while the 55 characters of a three-digit sequence pass.
    if (e.Id.size() < 54)
        g.wAlerta(QStringLiteral("EP04"), QStringLiteral("ID"), QString(), QStringLiteral("ID de Evento inválido"));
    w.num("EP05", "cOrgao", 1, 2, e.getcOrgao());
    w.str("EP06", "tpAmb", 1, 1, TpAmbToStr(e.tpAmb));
    const QString doc = DocumentoEmitenteEvento(e.CNPJCPF, e.chMDFe);
    // The number of digits decides between CPF and CNPJ. An invalid check digit only adds an
    // alert; the field has already been written.
    if (doc.size() == 11) {
        w.str("EP07", "CPF", 11, 11, doc);
        if (!ValidarCPF(doc))
            g.wAlerta(QStringLiteral("HP11"), QStringLiteral("CPF"), QStringLiteral("CPF"), ERR_MSG_INVALIDO);
    } else if (doc.size() == 14) {
        g.wCampo(tcStr, QLatin1String("EP07"), QLatin1String("CNPJ"), 14, 14, 1, doc, "CNPJ(MF)");
        if (!ValidarCNPJ(doc))
            g.wAlerta(QStringLiteral("HP10"), QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), ERR_MSG_INVALIDO);
    }
    w.str("EP08", "chMDFe", 44, 44, e.chMDFe);
    if (!ValidarChave(e.chMDFe))
        g.wAlerta(QStringLiteral("EP08"), QStringLiteral("chMDFe"), QString(), QStringLiteral("Chave de MDFe inválida"));
    // The comparison is with the exact text "3.00". That version writes the time with an offset
    // worked out from the state and the writer's time zone settings; others use the form without
    // them.
    const QString dh = Versao == QLatin1String("3.00")
                           ? DateTimeWithTimeZone(e.dhEvento, CodigoParaUF(e.getcOrgao()), FTimeZoneConf)
                           : DateTimeTodh(e.dhEvento);
    w.str("EP09", "dhEvento", 1, 25, dh);
    w.num("EP10", "tpEvento", 6, 6, e.TipoEvento().toLongLong());
    w.num("EP11", "nSeqEvento", 1, 3, e.nSeqEvento);
    g.wGrupo(QStringLiteral("detEvento versaoEvento=\"") + VIRaUtil::EscapeXml(Versao) + QLatin1Char('"'));
    if (const Detalhe *d = detalheDe(e.tpEvento)) {
        const QString elemento = QString::fromLatin1(d->elemento);
        g.wGrupo(elemento);
        w.str(d->idDesc, "descEvento", 5, d->maxDesc, e.DescEvento());
        if (d->idProt)
            w.str(d->idProt, "nProt", 15, 15, e.detEvento.nProt);
        if (d->corpo)
            d->corpo(w);
        g.wGrupo(QLatin1Char('/') + elemento);
    }
    // detEvento, infEvento and eventoMDFe are still open at this point and this method writes no
    // closing tag for them; the call finishes the event and receives its signature.
    FecharEventoDFe(g, item.signature, QStringLiteral("eventoMDFe"));
    return g.ListaDeAlertas().isEmpty();
}

} // namespace mdfe

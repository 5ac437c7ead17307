/*
 * Turns the caller's batch of events into one signed and validated envEvento message, writes each
 * signed event to the journal, and ties the service's answers back to the events. DefinirURL takes
 * layout, address and environment from the first event, and DefinirDadosMsg needs the
 * FPVersaoServico and TpAmb it leaves. FAssinados links the sending and the answering half: entry
 * i holds the signed bytes of event i, and TratarResposta wraps those same bytes into the
 * procEventoNFe, since serialising the event again could break its signature. The digits of an
 * event's Id are its journal key in both halves.
 */
#include "fiscal/nfe/component/nfeevento.h"

#include "fiscal/framework/dfeutil.h"
#include "fiscal/framework/pcnauxiliar.h"
#include "platform/virautil.h"
#include "fiscal/nfe/component/vira_nfe.h"

namespace {

QString versaoTexto(double v) { return QString::number(v, 'f', 2); }

// The n-th (from 0) element of a tag in a UTF-8 text, with its tags; empty when missing.
QByteArray elementoN(const QByteArray &xml, const QByteArray &tag, int n)
{
    // p moves past each complete element, so i counts closed elements in document order. An
    // element ends at the first closing tag of its name, so the tag asked for must not nest inside
    // itself.
    qsizetype p = 0;
    for (int i = 0;; ++i) {
        qsizetype a = xml.indexOf('<' + tag, p);
        while (a >= 0) {
            // The character after the name tells the tag from longer names that begin alike: a
            // search for "det" passes over "<detEvento". At the end of the text the '\0' matches
            // nothing and the search runs on to -1.
            const char c = a + 1 + tag.size() < xml.size() ? xml[a + 1 + tag.size()] : '\0';
            if (c == '>' || c == ' ' || c == '/')
                break;
            a = xml.indexOf('<' + tag, a + 1);
        }
        if (a < 0)
            return {};
        const QByteArray fim = "</" + tag + '>';
        const qsizetype f = xml.indexOf(fim, a);
        // An element that is opened but never closed gives an empty result, not the rest of the
        // text.
        if (f < 0)
            return {};
        if (i == n)
            return xml.mid(a, f + fim.size() - a);
        p = f + fim.size();
    }
}

QByteArray conteudoTag(const QByteArray &xml, const QByteArray &tag)
{
    const QByteArray e = elementoN(xml, tag, 0);
    const qsizetype gt = e.indexOf('>');
    // The closing tag takes the name plus three characters, "</" and ">". For "<a>xy</a>" the size
    // is 9 and gt is 2, so 9 - 2 - 1 - 1 - 3 = 2 bytes are kept: "xy".
    return gt < 0 ? QByteArray() : e.mid(gt + 1, e.size() - gt - 1 - tag.size() - 3);
}

} // namespace

QByteArray TNFeEnvEvento::SemDeclaracao(const QByteArray &x)
{
    // The declaration is dropped only when it starts at the first byte. A text with anything
    // before it, or with no "?>", comes back whole.
    if (x.startsWith("<?xml")) {
        const qsizetype p = x.indexOf("?>");
        if (p > 0)
            return x.mid(p + 2);
    }
    return x;
}

// AEvento is kept as a reference, so the caller's batch must outlive this object, and the answers
// are written straight into it.
TNFeEnvEvento::TNFeEnvEvento(RIDOzNFe &AOwner, TEventoNFe &AEvento) : TNFeWebService(AOwner), FEvento(AEvento)
{
    TNFeEnvEvento::Clear();
}

// Resets what a send produces; idLote and the caller's events stay as they are. The answer object
// is replaced, so a reference taken earlier from EventoRetorno() is no longer valid after this
// call.
void TNFeEnvEvento::Clear()
{
    TNFeWebService::Clear();
    FPStatus = stNFeEvento;
    FPLayout = LayNFeEvento;
    FPArqEnv = QStringLiteral("ped-eve");
    FPArqResp = QStringLiteral("eve");
    cStat = 0;
    xMotivo.clear();
    CNPJ.clear();
    IE.clear();
    TpAmb = FPConfiguracoes.WebServices().Ambiente();
    FEventoRetorno = std::make_unique<TRetEventoNFe>();
    FAssinados.clear();
}

QString TNFeEnvEvento::GerarPrefixoArquivo() { return QString::number(idLote); }

void TNFeEnvEvento::DefinirURL()
{
    FPLayout = LayNFeEvento;
    double versao = VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF);
    QString chave;
    TpcnTpEvento tipo = teNaoMapeado;
    // The first event speaks for the whole batch: its author, environment, key and type choose the
    // service, so the events sent together have to agree on these. With no event the configured
    // environment set by Clear stays.
    if (FEvento.Evento.Count() > 0) {
        const TInfEvento &e = FEvento.Evento[0].InfEvento;
        CNPJ = e.CNPJ;
        TpAmb = e.tpAmb;
        IE = e.detEvento.IE;
        chave = VIRaUtil::OnlyNumber(e.chNFe);
        tipo = e.tpEvento;
    }
    const TpcnModeloDF modelo = ModeloDFe(chave);
    QString autoridade;
    const TpcnTipoEmissao emissao = FPConfiguracoes.Geral().FormaEmissao();
    // The two contingency modes name their authority directly. Otherwise the state code is the
    // first two digits of the access key, so a note is served by its own state even when another
    // one is configured; the configured state is used when there is no key.
    if (emissao == teSVCAN)
        autoridade = QStringLiteral("SVC-AN");
    else if (emissao == teSVCRS)
        autoridade = QStringLiteral("SVC-RS");
    else
        autoridade = CodigoParaUF(chave.isEmpty() ? FPConfiguracoes.WebServices().UFCodigo() : chave.left(2).toInt());
    // This test must come first, because teEPECNFe is not in the list below and would otherwise go
    // to the national service. The types outside that list go to "AN", which also replaces a
    // contingency authority chosen above.
    if (tipo == teEPECNFe && FPConfiguracoes.WebServices().UFCodigo() == 35
        && FPConfiguracoesNFe.Geral().ModeloDF() == moNFCe)
        FPLayout = LayNFCeEPEC;
    else if (tipo != teCCe && tipo != teCancelamento && tipo != tePedProrrog1 && tipo != tePedProrrog2
             && tipo != teCanPedProrrog1 && tipo != teCanPedProrrog2 && tipo != teCancSubst) {
        FPLayout = LayNFeEventoAN;
        autoridade = QStringLiteral("AN");
    }
    QString acao;
    // Emptied first so that an address or service name of an earlier request cannot remain if the
    // lookup fills nothing in.
    FPURL.clear();
    FPServico.clear();
    FPNFe.LerServicoDeParams(FPLayout, versao, FPURL, FPServico, acao, ModeloDFToPrefixo(modelo), autoridade);
    FSoapActionTabela = acao;
    FPVersaoServico = versaoTexto(versao);
}

void TNFeEnvEvento::DefinirServicoEAction()
{
    // Below 4.00 the action is the service name itself and the table's values are ignored. From
    // 4.00 the table's service and action are used, each with its own fallback when empty.
    if (FPConfiguracoesNFe.Geral().VersaoDF < ve400) {
        FPServico = GetUrlWsd() + QStringLiteral("RecepcaoEvento");
        FPSoapAction = FPServico;
        return;
    }
    if (FPServico.isEmpty())
        FPServico = GetUrlWsd() + QStringLiteral("NFeRecepcaoEvento4");
    FPSoapAction = FSoapActionTabela.isEmpty() ? FPServico + QStringLiteral("/nfeRecepcaoEvento") : FSoapActionTabela;
}

void TNFeEnvEvento::DefinirDadosMsg()
{
    // Works on a copy of the batch: until everything has been validated the caller's events are
    // not changed, and then they receive only their Id.
    TEventoNFe lote;
    lote.idLote = idLote;
    FSchema = schErro;
    // Each copy gets the environment of the batch. FSchema keeps the schema of the last event and
    // serves for every detEvento below, so the events of a batch must share one schema.
    for (int i = 0; i < FEvento.Evento.Count(); ++i) {
        const TInfEvento &o = FEvento.Evento[i].InfEvento;
        TInfEvento &e = lote.Evento.New().InfEvento;
        e.CopiarDe(o);
        e.tpAmb = TpAmb;
        FSchema = SchemaDoEvento(o.tpEvento);
    }
    lote.Versao = FPVersaoServico;
    AjustarOpcoes(lote.Gerador().Opcoes());
    // Set after AjustarOpcoes and before GerarXML, so that this is the value in force when the
    // text is generated.
    if (FSchema == schAtorInteressadoNFe)
        lote.Gerador().Opcoes().RetirarAcentos = false;
    lote.GerarXML();
    const QByteArray xml = lote.Gerador().ArquivoFormatoXML().toUtf8();

    // Everything before the first event is the batch header. It is kept as generated, the signed
    // events take the place of the unsigned ones, and the closing tag is added by hand further
    // down.
    const qsizetype inicio = xml.indexOf("<evento ");
    const QByteArray cabecalho = inicio >= 0 ? xml.left(inicio) : xml;
    FAssinados.clear();
    QByteArray assinados;
    for (int i = 0; i < lote.Evento.Count(); ++i) {
        const QByteArray ev = elementoN(xml, "evento", i);
        AnsiString r;
        try {
            r = FPNFe.SSL().Assinar(AnsiString(ev), QStringLiteral("evento"), QStringLiteral("infEvento"));
        } catch (const std::exception &e) {
            throw ERIDOzNFeException(QStringLiteral("Falha ao assinar o Envio de Evento ") + QString::fromUtf8(e.what()));
        }
        // The declaration has to go, because XML allows one only at the very start of a document
        // and these bytes are placed inside envEvento.
        const QByteArray a = SemDeclaracao(r.bytes());
        FAssinados << a;
        assinados += a;
    }
    const QByteArray msg = cabecalho + assinados + "</envEvento>";

    QString erro;
    const double versao = FPVersaoServico.toDouble();
    // An event type without a schema stops here, and so does an empty batch, for which the loop
    // never set FSchema. Nothing has been journaled or sent at this point.
    if (FSchema == schErro)
        throw ERIDOzNFeException(QStringLiteral("Falha na validação da Mensagem do Evento: ")
                                 + QStringLiteral("Schema do Evento não foi definido"));
    if (!FPNFe.SSL().Validar(AnsiString(msg), FPNFe.GerarNomeArqSchema(FPLayout, versao), erro))
        throw ERIDOzNFeException(QStringLiteral("Falha na validação da Mensagem do Evento: ") + erro);
    for (int i = 0; i < lote.Evento.Count(); ++i) {
        // The batch was checked against the layout's schema; here each detEvento is checked
        // against the one of its type. Cut out of its parent it loses the inherited namespace, so
        // its opening tag is rebuilt with the namespace and version.
        const QByteArray ev = elementoN(xml, "evento", i);
        const QByteArray det = "<detEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\""
            + FPVersaoServico.toLatin1() + "\">" + conteudoTag(ev, "detEvento") + "</detEvento>";
        erro.clear();
        if (!FPNFe.SSL().Validar(AnsiString(det), FPNFe.GerarNomeArqSchemaEvento(FSchema, versao), erro))
            throw ERIDOzNFeException(QStringLiteral("Falha na validação dos dados do Evento: ") + erro);
    }
    // TratarResposta derives the journal key from the caller's Id, so the generated Id has to be
    // copied back before the answer is handled.
    for (int i = 0; i < lote.Evento.Count() && i < FEvento.Evento.Count(); ++i)
        FEvento.Evento[i].InfEvento.Id = lote.Evento[i].InfEvento.Id;
    // each signed event goes to the journal before the batch leaves
    TDiarioEnvio &diario = FPNFe.DiarioEventos();
    TGrupoDiario grupo(diario); // one sync for the batch
    for (int i = 0; i < lote.Evento.Count(); ++i) {
        TEntradaDiario e;
        // Only the digits of the Id are used as key, without its letters. TratarResposta must
        // build the key the same way to find the entry again.
        e.Chave = VIRaUtil::OnlyNumber(lote.Evento[i].InfEvento.Id);
        e.Lote = QString::number(idLote);
        e.Estado = kEstadoEnviando;
        e.Digest = QString::fromLatin1(conteudoTag(FAssinados[i], "DigestValue"));
        e.CNPJ = VIRaUtil::OnlyNumber(lote.Evento[i].InfEvento.CNPJ);
        TEntradaDiario anterior;
        // a registered event's entry keeps its answer
        if (!(diario.Ler(e.Chave, anterior) && anterior.Processada()))
            diario.RegistrarEnvio(e, FAssinados[i]);
    }
    grupo.Concluir();
    // One character per UTF-8 byte: "é" travels as two characters, and toLatin1 gives back exactly
    // the signed bytes. Converting with fromUtf8 here would change them on that way back.
    FPDadosMsg = QString::fromLatin1(msg);
}

QByteArray TNFeEnvEvento::MontarProcEvento(const QByteArray &AEventoAssinado, const QByteArray &AInfEventoRetorno,
                                           const QString &AVersao)
{
    const QByteArray v = AVersao.toLatin1();
    QByteArray r = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><procEventoNFe versao=\"" + v
        + "\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">";
    // the event exactly as it was signed: its own namespace declaration and attributes
    r += SemDeclaracao(AEventoAssinado);
    // retEvento is written anew around the answer's infEvento and inherits the default namespace
    // declared on procEventoNFe.
    r += "<retEvento versao=\"" + v + "\">" + SemDeclaracao(AInfEventoRetorno) + "</retEvento></procEventoNFe>";
    return r;
}

bool TNFeEnvEvento::TratarResposta()
{
    FEvento.idLote = idLote;
    FPRetWS = ExtrairResultado({QStringLiteral("nfeRecepcaoEventoResult"), QStringLiteral("nfeRecepcaoEventoNFResult"),
                                QStringLiteral("nfeResultMsg")});
    // ExtrairResultado gives an empty text when none of the listed elements is found, so this
    // check has to come before the parser.
    VerificarSemResposta();
    FEventoRetorno->Leitor().SetArquivo(FPRetWS);
    FEventoRetorno->LerXml();
    cStat = FEventoRetorno->cStat;
    xMotivo = FEventoRetorno->xMotivo;
    FPMsg = xMotivo;
    TpAmb = FEventoRetorno->tpAmb;
    // With any other batch status the single answers are not read: the events keep what they held
    // and their journal entries keep their state.
    if (cStat != 128)
        return false;
    const QByteArray resposta = FPRetWS.toUtf8();
    const QString versaoProc = FPVersaoServico.isEmpty() ? QStringLiteral("1.00") : FPVersaoServico;
    for (int i = 0; i < FEvento.Evento.Count(); ++i) {
        TInfEventoCollectionItem &item = FEvento.Evento[i];
        const TInfEvento &ev = item.InfEvento;
        // the answer of this event: the same key, type and sequence
        int j = -1;
        // Answers are matched by content because their order and number need not follow the batch.
        // The index found is kept, as it also locates the infEvento in the raw answer.
        for (int k = 0; k < FEventoRetorno->retEvento.Count(); ++k) {
            const TRetInfEvento &r = FEventoRetorno->retEvento[k].RetInfEvento;
            if (r.chNFe == VIRaUtil::OnlyNumber(ev.chNFe) && r.tpEvento == ev.tpEvento && r.nSeqEvento == ev.nSeqEvento) {
                j = k;
                break;
            }
        }
        // An event the answer does not mention is left untouched, and its journal entry stays as
        // it was when sent.
        if (j < 0)
            continue;
        TRetInfEvento &ret = FEventoRetorno->retEvento[j].RetInfEvento;
        TRetInfEvento &destino = item.RetInfEvento;
        const QString id = VIRaUtil::OnlyNumber(ev.Id);
        // a duplicate answer never replaces the answer of an event already registered
        if (ret.cStat == 573 && !destino.XML.isEmpty()
            && (destino.cStat == 135 || destino.cStat == 136 || destino.cStat == 155))
            continue;
        destino.tpAmb = ret.tpAmb;
        destino.nProt = ret.nProt;
        destino.dhRegEvento = ret.dhRegEvento;
        destino.cStat = ret.cStat;
        destino.xMotivo = ret.xMotivo;
        destino.chNFe = ret.chNFe;
        destino.tpEvento = ret.tpEvento;
        destino.nSeqEvento = ret.nSeqEvento;
        destino.Id = ret.Id;
        // Stays empty for an event that was not registered, so the XML fields set at the end of
        // the loop hold text only for a registered one.
        QByteArray arquivo;
        if ((ret.cStat == 135 || ret.cStat == 136 || ret.cStat == 155) && i < FAssinados.size()) {
            arquivo = MontarProcEvento(FAssinados[i], elementoN(resposta, "infEvento", j), versaoProc);
            // The journal receives the document before the file is written, and the entry is
            // closed only after Gravar has returned. When saving is switched off the entry stays
            // open.
            FPNFe.DiarioEventos().GravarProcEvento(id, arquivo);
            if (FPConfiguracoes.Arquivos().Salvar) {
                const QString pasta = FPConfiguracoesNFe.Arquivos().GetPathEvento(FEvento.Evento[0].InfEvento.tpEvento,
                                                                                  ev.CNPJ, ev.detEvento.IE);
                const QString nome = pasta + VIRaUtil::OnlyNumber(ev.Id) + QStringLiteral("-procEventoNFe.xml");
                FPNFe.Gravar(nome, QString::fromLatin1(arquivo));
                ret.NomeArquivo = nome;
                destino.NomeArquivo = nome;
                FPNFe.DiarioEventos().Fechar(id);
            }
        } else
            FPNFe.DiarioEventos().AtualizarEstado(id, kEstadoRejeitado);
        ret.XML = arquivo;
        destino.XML = arquivo;
    }
    return true;
}

QString TNFeEnvEvento::GerarMsgLog()
{
    QString r = QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
                               "Status Descrição: %5 \r\n")
                    .arg(FEventoRetorno->versao, TpAmbToStr(FEventoRetorno->tpAmb), FEventoRetorno->verAplic,
                         QString::number(FEventoRetorno->cStat), FEventoRetorno->xMotivo);
    if (FEventoRetorno->retEvento.Count() > 0) {
        // Only the first answer's registration time is logged, and a missing time prints as blank.
        const TDateTime d = FEventoRetorno->retEvento[0].RetInfEvento.dhRegEvento;
        r += QStringLiteral("Recebimento: %1 \r\n")
                 .arg(d.isZero() ? QString() : d.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    }
    return r;
}

QString TNFeEnvEvento::GerarMsgErro(const std::exception &)
{
    return QStringLiteral("WebService Evento:\r\n- Inativo ou Inoperante tente novamente.");
}

/*
 * Takes a fiscal document through its send journal so that a lost answer does not lead to a blind
 * second request. AbrirEnvio signs, validates and locks the key; the entry is then filled, its
 * number checked against other open keys, and registered before the request runs. Failures and
 * refusals are written back through TChavesDoEnvio. The overloads taking a single key wrap it in
 * that struct and forward, so one document and a batch obey the same rules.
 */
#include "fiscal/framework/component/enviodocumento.h"

#include "fiscal/framework/component/documentodfe.h"
#include "fiscal/framework/dfeexception.h"
#include "fiscal/framework/envelopedfe.h"
#include "platform/virautil.h"

#include <QDateTime>

TEntradaDiario EntradaDeEnvio(const QString &AChave, const QString &ALote, const QByteArray &AXMLAssinado,
                              const QString &ACNPJ, int AModelo, int ASerie, int ANumero)
{
    TEntradaDiario e;
    e.Chave = AChave;
    e.Lote = VIRaUtil::OnlyNumber(ALote);
    // UTC keeps the times of entries comparable between machines in different zones and across
    // clock changes.
    e.Hora = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    e.Estado = kEstadoEnviando;
    // The digest is read out of the signed bytes, so signing has to come before this call.
    e.Digest = ConteudoDaTag(AXMLAssinado, "DigestValue");
    e.CNPJ = VIRaUtil::OnlyNumber(ACNPJ);
    e.Modelo = AModelo;
    e.Serie = ASerie;
    e.Numero = ANumero;
    return e;
}

bool NumeroAutorizadoSobOutraChave(TDiarioEnvio &d, const TEntradaDiario &AEntrada,
                                   const std::function<int(const QString &)> &AConsultar,
                                   const std::function<bool(int)> &AAutorizado, QString &AOutraChave)
{
    // The list re-read after a mark stays in this local and is dropped; a caller checking several
    // documents passes its own list to the overload below.
    QList<TEntradaDiario> pendentes = d.Pendentes();
    return NumeroAutorizadoSobOutraChave(d, pendentes, AEntrada, AConsultar, AAutorizado,
                                         [](int ACStat) { return ACStat == 217; }, AOutraChave);
}

bool NumeroAutorizadoSobOutraChave(TDiarioEnvio &d, QList<TEntradaDiario> &APendentes, const TEntradaDiario &AEntrada,
                                   const std::function<int(const QString &)> &AConsultar,
                                   const std::function<bool(int)> &AAutorizado,
                                   const std::function<bool(int)> &ANaoRecebido, QString &AOutraChave)
{
    TEntradaDiario outra;
    // No other open key holds this number, so no query is spent.
    if (!TDiarioEnvio::OutraChaveDoNumero(APendentes, AEntrada, outra))
        return false;
    const int cStat = AConsultar(outra.Chave);
    if (AAutorizado(cStat)) {
        AOutraChave = outra.Chave;
        return true;
    }
    // Any other status leaves the other entry untouched and also gives false, so false means "not
    // shown to be authorised", not "number free". Example: number 120 is open under key A and key
    // B wants it; a 217 for A marks A as not received, and B may go.
    if (ANaoRecebido(cStat)) {
        d.AtualizarEstado(outra.Chave, kEstadoNaoRecebido);
        // Without this re-read the caller's list would still show the marked key as open for the
        // next document of a batch.
        APendentes = d.Pendentes();
    }
    return false;
}

QString MsgNumeroAutorizado(const TEntradaDiario &AEntrada, const QString &AOutraChave)
{
    return QStringLiteral("O número %1 da série %2 já foi autorizado sob a chave %3.")
        .arg(AEntrada.Numero)
        .arg(AEntrada.Serie)
        .arg(AOutraChave);
}

void RegistrarEnvioPeloDiario(TDiarioEnvio &d, const TEntradaDiario &AEntrada, const QByteArray &AXMLAssinado)
{
    RegistrarEnvioPeloDiario(d, {qMakePair(AEntrada, AXMLAssinado)});
}

void RegistrarEnvioPeloDiario(TDiarioEnvio &d, const QList<QPair<TEntradaDiario, QByteArray>> &AEntradas)
{
    TGrupoDiario g(d);
    for (const auto &e : AEntradas)
        d.RegistrarEnvio(e.first, e.second);
    // Reached only when each entry was registered; an exception in the loop skips it.
    g.Concluir();
}

TChavesDoEnvio ChaveDoEnvio(TDiarioEnvio &d, const QString &AChave, const std::function<bool()> &AConsultarChave)
{
    TChavesDoEnvio c;
    // The key is copied but the journal is held by reference, so the journal must outlive the
    // returned struct. The two policy flags keep their defaults.
    c.Marcar = [&d, AChave](const QString &AEstado) { d.AtualizarEstado(AChave, AEstado); };
    c.Consultar = AConsultarChave;
    return c;
}

TDesfechoEnvio ExecutarEnvioPeloDiario(TDiarioEnvio &d, const QString &AChave, TDFeWebService &AServico,
                                       const std::function<bool()> &AConsultarChave)
{
    return ExecutarEnvioPeloDiario(AServico, ChaveDoEnvio(d, AChave, AConsultarChave));
}

TDesfechoEnvio ExecutarEnvioPeloDiario(TDFeWebService &AServico, const TChavesDoEnvio &AChaves)
{
    try {
        return AServico.Executar() ? TDesfechoEnvio::Aceito : TDesfechoEnvio::Recusado;
    } catch (...) {
        // The exception alone does not tell whether the request left; the service's own result
        // does, and it decides between closing the entry and querying.
        const TResultadoEnvio resultado = AServico.ResultadoEnvio();
        if (resultado == TResultadoEnvio::NaoEnviado) {
            AChaves.Marcar(kEstadoNaoEnviado);
            throw;
        }
        // The query runs only for an answer lost on the way, or for whatever else is not
        // NaoEnviado when the keys' policy asks for it. If the query itself raises, its exception
        // replaces the first one.
        if ((resultado == TResultadoEnvio::RespostaDesconhecida || AChaves.ConsultarRespostaIlegivel)
            && AChaves.Consultar())
            return TDesfechoEnvio::Assentado;
        // Nothing is marked here: unless the query changed it, the entry keeps its sending state,
        // and the next send can still settle it.
        throw;
    }
}

bool AssentarRecusaPeloDiario(TDiarioEnvio &d, const QString &AChave, int ACStat,
                              const std::function<bool()> &AConsultarChave)
{
    return AssentarRecusaPeloDiario(ACStat, ChaveDoEnvio(d, AChave, AConsultarChave));
}

bool AssentarRecusaPeloDiario(int ACStat, const TChavesDoEnvio &AChaves)
{
    // A duplicate may mean an earlier request got through, so the state is left to the query
    // instead of being marked as rejected here.
    if (ACStat == 204)
        return AChaves.Consultar();
    // The && binds before the ?:, so a 656 gives "not sent" under the default policy and
    // "rejected" when the flag is false; another code, say 500, gives "rejected" either way.
    AChaves.Marcar(ACStat == 656 && AChaves.Recusa656NaoEnviada ? kEstadoNaoEnviado : kEstadoRejeitado);
    return false;
}

QString MsgNenhumDocumento(const QString &ASigla)
{
    return QStringLiteral("ERRO: Nenhum %1 adicionado ao Lote").arg(ASigla);
}

QString MsgDocumentosExcedidos(const QString &ASigla, int AQuantidade)
{
    // The first arg fills both %1 places and the second fills %2: with "CT-e" and 3 the text ends
    // "(máximo de 1 CT-e) excedido. Quantidade atual: 3".
    return QStringLiteral("ERRO: Conjunto de %1 transmitidos (máximo de 1 %1) excedido. Quantidade atual: %2")
        .arg(ASigla)
        .arg(AQuantidade);
}

TChaveTravada AbrirEnvio(TDiarioEnvio &ADiario, TDocumentoDFe &AItem, const QString &ASigla, bool AAmbienteConfere,
                         const std::function<void(const QString &)> &AFalhar)
{
    auto falhar = [&](const QString &AMsg) {
        AFalhar(AMsg);
        throw DURIvOReDedodadur(AMsg); // only should the hook not raise
    };
    // Checked before signing, so a document meant for the other environment is refused unchanged.
    if (!AAmbienteConfere)
        falhar(QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                              "(Configuracoes.WebServices.Ambiente)"));
    if (!AItem.EstaAssinado())
        AItem.Assinar();
    // Validation follows signing so that it judges the document as it will go out, signature
    // included.
    AItem.Validar();
    const QString chave = AItem.NumID();
    // The lock is taken last: a failure in signing or validation leaves no key locked behind it.
    if (!ADiario.Travar(chave))
        falhar(QStringLiteral("O %1 %2 está sendo enviado por outra instância.").arg(ASigla, chave));
    // The guard takes over the lock just obtained; the caller keeps it until the outcome is in the
    // journal, or another instance could take the key midway.
    return TChaveTravada{ADiario, chave};
}

#include "fiscal/framework/component/enviodocumento.h"

#include "fiscal/framework/envelopedfe.h"
#include "platform/virautil.h"

#include <QDateTime>

TEntradaDiario EntradaDeEnvio(const QString &AChave, const QString &ALote, const QByteArray &AXMLAssinado,
                              const QString &ACNPJ, int AModelo, int ASerie, int ANumero)
{
    TEntradaDiario e;
    e.Chave = AChave;
    e.Lote = VIRaUtil::OnlyNumber(ALote);
    e.Hora = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    e.Estado = kEstadoEnviando;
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
    TEntradaDiario outra;
    if (!d.OutraChaveDoNumero(AEntrada, outra))
        return false;
    const int cStat = AConsultar(outra.Chave);
    if (AAutorizado(cStat)) {
        AOutraChave = outra.Chave;
        return true;
    }
    if (cStat == 217)
        d.AtualizarEstado(outra.Chave, kEstadoNaoRecebido);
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
    TGrupoDiario g(d);
    d.RegistrarEnvio(AEntrada, AXMLAssinado);
    g.Concluir();
}

TDesfechoEnvio ExecutarEnvioPeloDiario(TDiarioEnvio &d, const QString &AChave, TDFeWebService &AServico,
                                       const std::function<bool()> &AConsultarChave)
{
    try {
        return AServico.Executar() ? TDesfechoEnvio::Aceito : TDesfechoEnvio::Recusado;
    } catch (...) {
        const TResultadoEnvio resultado = AServico.ResultadoEnvio();
        if (resultado == TResultadoEnvio::NaoEnviado) {
            d.AtualizarEstado(AChave, kEstadoNaoEnviado);
            throw;
        }
        if (resultado == TResultadoEnvio::RespostaDesconhecida && AConsultarChave())
            return TDesfechoEnvio::Assentado;
        throw;
    }
}

bool AssentarRecusaPeloDiario(TDiarioEnvio &d, const QString &AChave, int ACStat,
                              const std::function<bool()> &AConsultarChave)
{
    switch (ACStat) {
    case 204:
        return AConsultarChave();
    case 656:
        d.AtualizarEstado(AChave, kEstadoNaoEnviado);
        return false;
    default:
        d.AtualizarEstado(AChave, kEstadoRejeitado);
        return false;
    }
}

#include "fiscal/sat/satconfig.h"

#include "fiscal/framework/codetable.h"
#include "platform/virautil.h"
#include "platform/settings.h"

#include <QDir>

// ---------------------------------------------------------------------------------------------------

void RIDOzSATConfig::SetEhUTF8(bool v)
{
    if (v)
        PaginaDeCodigo = 65001;
    else if (PaginaDeCodigo == 65001)
        PaginaDeCodigo = 0;
}

void RIDOzSATConfig::SetXmlSignLib(TSSLXmlSignLib v)
{
    FXmlSignLib = v;
    if (OnXmlSignLibChange)
        OnXmlSignLibChange(v);
}

// ---------------------------------------------------------------------------------------------------

RIDOzSATConfigArquivos::RIDOzSATConfigArquivos(const RIDOzSATConfig *config) : FConfig(config)
{
    if (!config)
        throw ERIDOzSATErro(QStringLiteral("Dono de RIDOzSATConfig deve ser RIDOzSAT"));
}

void RIDOzSATConfigArquivos::SetSepararPorMes(bool v)
{
    FSepararPorMes = v;
    if (!v)
        FSepararPorDia = false;
}

void RIDOzSATConfigArquivos::SetSepararPorDia(bool v)
{
    FSepararPorDia = v;
    if (v)
        FSepararPorMes = true;
}

namespace {
QString limparPasta(const QString &v)
{
    QString s = v.trimmed();
    while (s.endsWith(QLatin1Char('/')) || s.endsWith(QLatin1Char('\\')))
        s.chop(1);
    return s;
}
} // namespace

QString RIDOzSATConfigArquivos::pastaOuPadrao(const QString &valor, const char *padrao) const
{
    if (!valor.isEmpty())
        return valor;
    return QDir(platform::dataDir()).filePath(QString::fromLatin1(padrao));
}

QString RIDOzSATConfigArquivos::PastaCFeVenda() const { return pastaOuPadrao(FPastaCFeVenda, "Vendas"); }
QString RIDOzSATConfigArquivos::PastaCFeCancelamento() const
{
    return pastaOuPadrao(FPastaCFeCancelamento, "Cancelamentos");
}
QString RIDOzSATConfigArquivos::PastaEnvio() const { return pastaOuPadrao(FPastaEnvio, "Enviado"); }
void RIDOzSATConfigArquivos::SetPastaCFeVenda(const QString &v) { FPastaCFeVenda = limparPasta(v); }
void RIDOzSATConfigArquivos::SetPastaCFeCancelamento(const QString &v) { FPastaCFeCancelamento = limparPasta(v); }
void RIDOzSATConfigArquivos::SetPastaEnvio(const QString &v) { FPastaEnvio = limparPasta(v); }

QString RIDOzSATConfigArquivos::CalcPath(const QString &pathIn, const QString &cnpjIn, TDateTime data) const
{
    QString path = pathIn.isEmpty() ? PastaCFeVenda() : pathIn;
    auto juntar = [&path](const QString &parte) {
        if (!path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
        path += parte;
    };
    QString cnpj = cnpjIn;
    if (SepararPorCNPJ) {
        cnpj = VIRaUtil::OnlyNumber(cnpjIn);
        if (cnpj.isEmpty())
            cnpj = VIRaUtil::OnlyNumber(FConfig->emit_CNPJ);
        if (!cnpj.isEmpty())
            juntar(cnpj);
    }
    if (SepararPorModelo)
        juntar(PrefixoCFe);
    if (SepararPorAno || FSepararPorMes || FSepararPorDia) {
        if (data.isZero())
            data = TDateTime::now();
        const QString ano = QString::number(data.year()).rightJustified(4, QLatin1Char('0'));
        const QString mes = QString::number(data.month()).rightJustified(2, QLatin1Char('0'));
        const QString dia = QString::number(data.day()).rightJustified(2, QLatin1Char('0'));
        if (SepararPorAno)
            juntar(ano);
        if (FSepararPorMes) {
            juntar(SepararPorAno ? mes : ano + mes);
            if (FSepararPorDia)
                juntar(dia);
        }
    }
    if (OnCalcPath)
        OnCalcPath(path, cnpj, data);
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// ---------------------------------------------------------------------------------------------------

void RIDOzSATResposta::Clear() { *this = RIDOzSATResposta(); }

void RIDOzSATResposta::SetRetornoStr(const QString &resposta)
{
    Clear();
    FRetornoStr = resposta;
    if (!resposta.isEmpty())
        FRetornoLst = resposta.split(QLatin1Char('|'));
    const auto inteiro = [](const QString &s) {
        bool ok = false;
        const int v = s.trimmed().toInt(&ok);
        return ok ? v : 0;
    };
    const qsizetype n = FRetornoLst.size();
    if (n > 1) {
        FnumeroSessao = inteiro(FRetornoLst[0]);
        FcodigoDeRetorno = inteiro(FRetornoLst[1]);
    }
    qsizetype i = 2;
    if (n >= 3) {
        const QString c = FRetornoLst[2].trimmed();
        if (c.size() == 4 && VIRaUtil::OnlyNumber(c) == c) {
            FcodigoDeErro = c.toInt();
            i = 3;
        }
    }
    if (n > i + 2) {
        FmensagemRetorno = FRetornoLst[i].trimmed();
        FcodigoSEFAZ = inteiro(FRetornoLst[i + 1]);
        FmensagemSEFAZ = FRetornoLst[i + 2].trimmed();
    } else {
        FmensagemRetorno = resposta;
    }
}

// ---------------------------------------------------------------------------------------------------

namespace {
constexpr CodeRow<RIDOzSATNivelBateria> kBateria[] = {{batALTO, u"ALTO"}, {batMEDIO, u"MEDIO"}, {batBAIXO, u"BAIXO"}};
constexpr CodeRow<RIDOzSATEstadoOperacao> kEstado[] = {
    {opDESBLOQUEADO, u"DESBLOQUEADO"}, {opBLOQUEIO_SEFAZ, u"BLOQUEIO_SEFAZ"},
    {opBLOQUEIO_CONTRIBUINTE, u"BLOQUEIO_CONTRIBUINTE"}, {opBLOQUEIO_AUTONOMO, u"BLOQUEIO_AUTONOMO"},
    {opBLOQUEIO_DESATIVACAO, u"BLOQUEIO_DESATIVACAO"},
};
constexpr CodeRow<RIDOzSATStatusLan> kLan[] = {{lanCONECTADO, u"CONECTADO"}, {lanNAO_CONECTADO, u"NAO_CONECTADO"}};

TDateTime lerDataHora(const QString &s)
{
    const QString t = s.trimmed();
    TDateTime r;
    if (t.size() < 14 || VIRaUtil::OnlyNumber(t.left(14)) != t.left(14))
        return TDateTime();
    TDateTime::tryEncodeDateTime(t.mid(0, 4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt(), t.mid(8, 2).toInt(),
                                 t.mid(10, 2).toInt(), t.mid(12, 2).toInt(), 0, r);
    return r;
}
} // namespace

QString StatusLanToStr(RIDOzSATStatusLan v) { return EnumeradoToStr<RIDOzSATStatusLan>(v, kLan); }
RIDOzSATStatusLan StrToStatusLan(const QString &s)
{
    return s.toUpper() == QLatin1String("CONECTADO") ? lanCONECTADO : lanNAO_CONECTADO;
}
QString NivelBateriaToStr(RIDOzSATNivelBateria v) { return EnumeradoToStr<RIDOzSATNivelBateria>(v, kBateria); }
RIDOzSATNivelBateria StrToNivelBateria(bool &ok, const QString &s)
{
    return StrToEnumerado<RIDOzSATNivelBateria>(ok, s, kBateria);
}
QString EstadoOperacaoToStr(RIDOzSATEstadoOperacao v) { return EnumeradoToStr<RIDOzSATEstadoOperacao>(v, kEstado); }
RIDOzSATEstadoOperacao StrToEstadoOperacao(bool &ok, const QString &s)
{
    return StrToEnumerado<RIDOzSATEstadoOperacao>(ok, s, kEstado);
}

void RIDOzSATStatus::Decodificar(const QStringList &f)
{
    const int n = static_cast<int>(f.size());
    const int minimo = n > 27 ? 28 : 27;
    if (n < minimo)
        throw ERIDOzSATErro(QStringLiteral("Resposta de status do SAT com %1 campos; esperados ao menos 27.").arg(n));
    Clear();
    bool ok = false;
    NSERIE = f[5];
    LAN_MAC = f[8];
    STATUS_LAN = StrToStatusLan(f[13]);
    NIVEL_BATERIA = StrToNivelBateria(ok, f[14]);
    MT_TOTAL = f[15];
    MT_USADA = f[16];
    DH_ATUAL = lerDataHora(f[17]);
    VER_SB = f[18];
    VER_LAYOUT = f[19];
    ULTIMO_CFe = f[20];
    LISTA_INICIAL = f[21];
    int i = 22;
    if (n > 27)
        LISTA_FINAL = f[i++];
    DH_CFe = lerDataHora(f[i++]);
    DH_ULTIMA = lerDataHora(f[i++]);
    CERT_EMISSAO = lerDataHora(f[i++]);
    CERT_VENCIMENTO = lerDataHora(f[i++]);
    const QString e = f[i].trimmed();
    if (!e.isEmpty() && VIRaUtil::OnlyNumber(e) == e)
        ESTADO_OPERACAO = static_cast<RIDOzSATEstadoOperacao>(qBound(0, e.toInt(), 4));
    else
        ESTADO_OPERACAO = StrToEstadoOperacao(ok, e);
}

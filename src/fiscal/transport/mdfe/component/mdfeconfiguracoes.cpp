#include "fiscal/transport/mdfe/component/mdfeconfiguracoes.h"

#include "fiscal/framework/component/dfe.h"

#include <QDir>

void TGeralConfMDFe::Assign(const TGeralConf &AOrigem)
{
    TGeralConf::Assign(AOrigem);
    if (const auto *o = dynamic_cast<const TGeralConfMDFe *>(&AOrigem))
        VersaoDF = o->VersaoDF;
}

void TArquivosConfMDFe::Assign(const TArquivosConf &AOrigem)
{
    TArquivosConf::Assign(AOrigem);
    if (const auto *o = dynamic_cast<const TArquivosConfMDFe *>(&AOrigem)) {
        EmissaoPathMDFe = o->EmissaoPathMDFe;
        SalvarApenasMDFeProcessados = o->SalvarApenasMDFeProcessados;
        NormatizarMunicipios = o->NormatizarMunicipios;
        PathMDFe = o->PathMDFe;
        PathEvento = o->PathEvento;
        PathArquivoMunicipios = o->PathArquivoMunicipios;
    }
}

QString TArquivosConfMDFe::GetPathMDFe(const TDateTime &Data, const QString &CNPJ, const QString &IE)
{
    return GetPath(PathMDFe, QStringLiteral("MDFe"), CNPJ, IE, Data, QStringLiteral("MDFe"));
}

QString TArquivosConfMDFe::GetPathEvento(TpcnTpEvento tipoEvento, const QString &CNPJ, const QString &IE,
                                         const TDateTime &Data)
{
    QString dir = GetPath(PathEvento, QStringLiteral("Evento"), CNPJ, IE, Data);
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    if (AdicionarLiteral) {
        const QString descricao = TpEventoToDescStr(tipoEvento);
        if (!descricao.isEmpty())
            dir += descricao + QLatin1Char('/');
    }
    QDir().mkpath(dir);
    return dir;
}

QString TArquivosConfMDFe::GetPathPendentes()
{
    const QString pasta = PathSalvar() + QStringLiteral("pendentes");
    QDir().mkpath(pasta);
    return pasta + QLatin1Char('/');
}

TConfiguracoesMDFe::TConfiguracoesMDFe(RIDOzDFe *AOwner) : TConfiguracoes(AOwner)
{
    WebServices().ResourceName = QStringLiteral("VIRaServicosMDFe");
}

std::unique_ptr<TGeralConf> TConfiguracoesMDFe::CreateGeralConf()
{
    return std::make_unique<TGeralConfMDFe>(*this);
}

std::unique_ptr<TArquivosConf> TConfiguracoesMDFe::CreateArquivosConf()
{
    return std::make_unique<TArquivosConfMDFe>(*this);
}

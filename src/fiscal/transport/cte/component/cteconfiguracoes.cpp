#include "fiscal/transport/cte/component/cteconfiguracoes.h"

#include "fiscal/framework/component/dfe.h"

#include <QDir>

void TGeralConfCTe::SetModeloDF(TModeloCTe AValue)
{
    FModeloDF = AValue;
    FModeloDFCodigo = AValue == moCTeOS ? 67 : AValue == moGTVe ? 64 : 57;
}

void TGeralConfCTe::Assign(const TGeralConf &AOrigem)
{
    TGeralConf::Assign(AOrigem);
    if (const auto *o = dynamic_cast<const TGeralConfCTe *>(&AOrigem)) {
        SetModeloDF(o->FModeloDF);
        VersaoDF = o->VersaoDF;
    }
}

void TArquivosConfCTe::Assign(const TArquivosConf &AOrigem)
{
    TArquivosConfDocumento::Assign(AOrigem);
    if (const auto *o = dynamic_cast<const TArquivosConfCTe *>(&AOrigem)) {
        EmissaoPathCTe = o->EmissaoPathCTe;
        SalvarApenasCTeProcessados = o->SalvarApenasCTeProcessados;
        PathCTe = o->PathCTe;
        PathInu = o->PathInu;
    }
}

QString TArquivosConfCTe::GetPathCTe(const TDateTime &Data, const QString &CNPJ, const QString &IE, int Modelo)
{
    QString nome;
    switch (Modelo) {
    case 0:
        nome = FPConfiguracoes.Owner() ? FPConfiguracoes.Owner()->GetNomeModeloDFe() : QStringLiteral("CTe");
        break;
    case 57: nome = QStringLiteral("CTe"); break;
    case 64: nome = QStringLiteral("GTVe"); break;
    case 67: nome = QStringLiteral("CTeOS"); break;
    default: break;
    }
    return GetPath(PathCTe, nome, CNPJ, IE, Data, nome);
}

QString TArquivosConfCTe::GetPathInu(const QString &CNPJ, const QString &IE)
{
    return GetPath(PathInu, QStringLiteral("Inu"), CNPJ, IE, TDateTime::now());
}

TConfiguracoesCTe::TConfiguracoesCTe(RIDOzDFe *AOwner) : TConfiguracoes(AOwner)
{
    WebServices().ResourceName = QStringLiteral("VIRaServicosCTe");
}

std::unique_ptr<TGeralConf> TConfiguracoesCTe::CreateGeralConf()
{
    return std::make_unique<TGeralConfCTe>(*this);
}

std::unique_ptr<TArquivosConf> TConfiguracoesCTe::CreateArquivosConf()
{
    return std::make_unique<TArquivosConfCTe>(*this);
}

/*
 * Supplies the MDF-e versions of the general and file groups. The Create methods must return these
 * exact types, because Geral() and Arquivos() cast to them without a check. Assign copies the
 * shared fields first, then the MDF-e ones.
 */
#include "fiscal/transport/mdfe/component/mdfeconfiguracoes.h"

#include "fiscal/framework/component/dfe.h"

#include <QDir>

void TGeralConfMDFe::Assign(const TGeralConf &AOrigem)
{
    TGeralConf::Assign(AOrigem);
    // A group of another document type makes the cast null: only the shared fields are copied and
    // VersaoDF keeps its value.
    if (const auto *o = dynamic_cast<const TGeralConfMDFe *>(&AOrigem))
        VersaoDF = o->VersaoDF;
}

void TArquivosConfMDFe::Assign(const TArquivosConf &AOrigem)
{
    TArquivosConfDocumento::Assign(AOrigem);
    if (const auto *o = dynamic_cast<const TArquivosConfMDFe *>(&AOrigem)) {
        EmissaoPathMDFe = o->EmissaoPathMDFe;
        SalvarApenasMDFeProcessados = o->SalvarApenasMDFeProcessados;
        PathMDFe = o->PathMDFe;
    }
}

QString TArquivosConfMDFe::GetPathMDFe(const TDateTime &Data, const QString &CNPJ, const QString &IE)
{
    return GetPath(PathMDFe, QStringLiteral("MDFe"), CNPJ, IE, Data, QStringLiteral("MDFe"));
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

#pragma once
// The MDF-e as the issuing desk stores it (the mdfe row and its lists) and its fill: a pure function
// from those rows and the station's emitter to the document model. The fill writes no XML and
// touches no database; what the layout cannot take is refused with a message the desk shows.
//
// Where the old fill wrote what the manifest does not say, it follows the row: a manifest of CT-e
// takes its unit as an NF-e manifest does, an empty cargo type is refused (no "dangerous" default),
// and an insurance whose responsible is "Tomador" is written as the service taker's.

#include "invoicing/transport/partes_transporte.h"
#include "platform/currency.h"
#include "platform/decimal.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace mdfe {
class TMDFe;
}

namespace transportdesk {

struct CarregamentoMDFe { int codigoCidade = 0; QString nomeCidade; };
struct CondutorMDFe { QString nome, cpf; };
struct CiotMDFe { QString ciot, responsavel; };
struct ValePedagioMDFe { QString fornecedor, responsavel, comprovante; };
struct ReboqueMDFe {
    int codigo = 0;
    QString placa, renavan;
    int tara = 0, capacidadeKg = 0, capacidadeM3 = 0;
    QString tipoCarroceria;
    int ufLicenciamento = 0;
    bool proprio = true;  // reboque_proprio: true when the trailer is the emitter's
    QString cpfcnpjProprietario, rntrc, nomeProprietario, ieProprietario, ufProprietario;
    int tipoProprietario = 0;
};
struct SeguroMDFe {
    int pk = 0;
    QString responsavel, nomeSeguradora, numeroApolice, cnpjSeguradora;
    std::vector<QString> averbacoes;
};
struct DocumentoMDFe { QString tipo, chave, cidade; int codigoCidade = 0; };

struct LinhaMDFe {
    int numero = 0;
    int estadoInicio = 0, estadoFim = 0;
    QString rntrc;
    int codigoVeiculo = 0;
    QString placa, renavan;
    int tara = 0, capacidadeKg = 0, capacidadeM3 = 0;
    int ufLicenciamento = 0;
    QString tipoRodado, tipoCarroceria;
    Currency valorTotal;
    Decimal pesoKg;
    QString unidade, tipoCarga, produtoPredominante, gtin, ncm, cepCarga, cepDescarga, infAdicionais;
    // veiculo_tracao_proprio: the traction vehicle is not the emitter's (its owner written)
    bool tracaoDeTerceiro = false;
    QString cpfcnpjProprietario, rntrcProprietario, nomeProprietario, ieProprietario, ufProprietario;
    int tipoProprietario = 0;  // 0 TAC Agregado, 1 TAC Independente, 2 Outros
};

struct DadosMDFe {
    LinhaMDFe mdfe;
    std::vector<CarregamentoMDFe> carregamentos;
    std::vector<QString> percurso;  // states
    std::vector<CiotMDFe> ciots;
    std::vector<CondutorMDFe> condutores;
    std::vector<QString> contratantes;
    std::vector<ReboqueMDFe> reboques;
    std::vector<ValePedagioMDFe> vales;
    std::vector<SeguroMDFe> seguros;
    std::vector<DocumentoMDFe> documentos;
    std::vector<QString> lacres;
};

std::optional<DadosMDFe> LerDadosMDFe(QSqlDatabase db, int numero);

// A station whose MDF-e emission form is a contingency: refused before anything is filled (only the
// normal form is issued; a row an earlier release saved with another form is not sent as normal).
inline const QString kContingenciaMDFe =
    QStringLiteral("A forma de emissão do MDF-e configurada é de contingência, que este sistema não emite: escolha \"Normal\" em "
                   "Parâmetros Gerais › Fiscal › CTe/MDFe (\"MDFe: Forma de Emissão\") e gere novamente.");

// An emitter whose state registration is empty: refused before anything is filled (an exempt one,
// "ISENTO", is written without it, as the layout allows).
inline const QString kSemIEEmitenteMDFe =
    QStringLiteral("Informe a inscrição estadual do emitente (ou ISENTO) em Parâmetros Gerais › Emitente (\"Inscrição "
                   "Estadual\") e gere novamente.");

// Fills the (fresh) model; `codigo` draws cMDF from the number (a new code on each generation).
// Empty when filled; otherwise the refusal.
QString PreencherMDFe(const DadosMDFe& d, const EmitenteTransporte& e, mdfe::TMDFe& m, const std::function<int(int)>& codigo);

}  // namespace transportdesk

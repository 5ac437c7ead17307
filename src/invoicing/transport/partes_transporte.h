#pragma once
// The parties of a transport document as the desks read them: the emitter of the station's
// parametros_nota row and a customer of clientes. Plain values, read by bound statements and handed
// to the fills, which know no database.

#include "platform/datetime.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace transportdesk {

// The emitter and the settings of the station's parameter row.
struct EmitenteTransporte {
    QString webserviceUf;
    QString cnpj, ie, razaoSocial, nomeFantasia;
    QString logradouro, numero, complemento, bairro;
    int codCidade = 0;
    QString cidade, cep, uf, telefone;
    QString regimeCrt;            // geral_regimecrt as stored: 0 to 3 (fiscal/framework/regime_tributario.h)
    int cteTipo = 0;              // CTE_TIPO (else CTE_TIPO_EMISSAO, which the parameters window edits): 0 normal
    int cteAmbiente = 1;          // CTE_AMBIENTE: 0 production, 1 homologation
    int mdfeAmbiente = 1;         // MDFe_AMBIENTE
    int mdfeTransportadora = 0;   // MDFE_emitente_transportadora: 0 lists CT-e, otherwise NF-e
    int mdfeTipoEmissao = 0;      // MDFE_TIPO_EMISSAO: 0 normal, any other a contingency form
    // the parameters' row it was read from (estacao 0: not read from a row), read again by a desk
    // before each generation
    int estacao = 0;
    std::optional<int> loja;
};

// A customer (clientes) as a party of a CT-e or its insurer.
struct ClienteTransporte {
    int codigo = 0;
    QString nome, fantasia, pessoa, cpf, cnpj, ie, telefone;
    QString endereco, numero, complemento, bairro;
    int codigoCidade = 0;
    QString nomeCidade, cep, nomeEstado, apoliceSeguro, email;
    bool Juridica() const { return pessoa.trimmed() == QLatin1String("J"); }
};

// The station's row, of the store when given (" and loja = :wL"); nothing when the station has none.
std::optional<EmitenteTransporte> LerEmitente(QSqlDatabase db, int estacao, std::optional<int> loja = std::nullopt);
// The customer of that code; nothing when there is none.
std::optional<ClienteTransporte> LerCliente(QSqlDatabase db, int codigo);

// The text without the listed characters (a CPF, CNPJ, IE, CEP or plate stripped of its punctuation).
QString SemCaracteres(const QString& texto, const QString& caracteres);
// A CEP text without "-" read as a whole number; 0 when it is no number.
int CepNumero(const QString& cep);

// A state's municipalities (IBGE code, name) by name, as the lists of the desks offer them.
std::vector<std::pair<int, QString>> MunicipiosDoEstado(QSqlDatabase db, const QString& uf);

// The moment `agora` on the wall clock of the shop's state (its zone, whatever the machine's), with
// that offset; on the day `data` when it is given (a document dated by its row).
TDateTime MomentoNaLoja(const QString& uf, const QDateTime& agora, const QDate& data = QDate());

}  // namespace transportdesk

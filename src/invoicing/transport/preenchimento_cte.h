#pragma once
// The CT-e as the issuing desk stores it (the cte row, its referenced notes, components and units,
// the parties read from clientes) and its fill: a pure function from those rows and the station's
// emitter to the document model. The fill writes no XML and touches no database; a missing datum of
// the sender is a message the desk shows, the model left as far as it got.
//
// Where the document's layout (4.00) leaves no room for an old habit the fill follows the layout: an
// emitter without IE (empty or "ISENTO") is refused, cCT is 0 (the writer draws it), pRedBC comes
// from the row's own PREDBC_ICMS and no vCred is written.

#include "invoicing/transport/partes_transporte.h"
#include "platform/currency.h"
#include "platform/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace cte {
class TCTe;
}

namespace transportdesk {

struct ComponenteCTe {
    QString componente;
    Currency valor;
};

struct UnidadeCTe {
    QString un;
    QString tipoMedida;
    Decimal qtd;
};

// The columns of a cte row the desks read and write.
struct LinhaCTe {
    int numero = 0;
    QDate emissao;
    int tipoServico = 0;
    QString codigoCidadeIni, nomeCidadeIni, estadoIni;
    QString codigoCidadeFim, nomeCidadeFim, estadoFim;
    int tomadorServico = 0;
    std::optional<int> codigoRemetente, codigoDestinatario, codigoExpedidor, codigoRecebedor, codigoOutros;
    QString nomeRemetente, nomeDestinatario, nomeExpedidor, nomeRecebedor, nomeOutros;
    Currency totalServico, valorReceber;
    QString cstIcms;
    Currency bcIcms, aliquotaIcms, valorIcms, predbcIcms;
    bool declaracao = false;
    int responsavelSeguro = 1;
    std::optional<int> codigoSeguradora;
    QString nomeSeguradora, numeroAverbacaoSeguro;
    QString outrasCaracteristicas;
    QString produtoPredominante, obs, obsCont, obsFisco, rntrc;
    QDate dataPrevisao;
    int cfop = 0;
    QString naturezaOperacao;
    int tipoCte = 0;
    int formaPagamento = 0;
    QString indGlobalizado = QStringLiteral("N");
    Currency totalCarga;
    // a complement's or substitute's CT-e (chave_cte_referenciada) and whether the substitute changes
    // the taker (indalteratoma = 'S')
    QString chaveReferenciada;
    bool alteraTomador = false;
    bool Globalizado() const { return indGlobalizado.trimmed() == QLatin1String("S"); }
};

// Everything the fill reads: the row, its lists and the customers its codes name (nothing where the
// code is empty or names no customer).
struct DadosCTe {
    LinhaCTe cte;
    std::vector<QString> notas;
    std::vector<ComponenteCTe> componentes;
    std::vector<UnidadeCTe> unidades;
    std::optional<ClienteTransporte> remetente, destinatario, expedidor, recebedor, outros, seguradora;
};

// Reads the row of that number and everything it names; nothing when there is no such row.
std::optional<DadosCTe> LerDadosCTe(QSqlDatabase db, int numero);

// The cargo units a CT-e declares (its layout's codes), as "UN. Carga" offers them.
inline const QStringList& UnidadesCargaCTe()
{
    static const QStringList u{QStringLiteral("M3"), QStringLiteral("KG"), QStringLiteral("TON"), QStringLiteral("UNIDADE"),
                               QStringLiteral("LITROS"), QStringLiteral("MMBTU")};
    return u;
}

// The freight's ICMS and the amount to receive as the CT-e declares them. A situation that taxes the
// freight (00, 20, and 90 with a rate) takes an empty "Base de Cálculo" from "Total Serviço" (less
// the reduction of a 20), an empty "Valor ICMS" from the base and "Aliquota ICMS" (rounded to the
// cent) and an empty "Valor a Receber" from "Total Serviço"; a value typed is kept. A taxed CT-e
// without a rate, or whose tax does not follow from its base and rate, is refused: `campo` names
// the entry's field and `mensagem` says what to mend (both empty when it stands). Zero is empty.
struct ValoresCTe {
    Currency base, icms, receber;
    const char* campo = nullptr;
    QString mensagem;
};
bool SituacaoTributaFrete(const LinhaCTe& r);
ValoresCTe ValoresDoCTe(const LinhaCTe& r);

// Why a complement (TIPO_CTE 1) or a substitute (3) cannot be generated (empty when it can, and for
// any other type): its referenced key must be 44 digits with a right check digit, of a CT-e
// (model 57) of this emitter's CNPJ that this database holds authorised and not cancelled; a
// complement must carry the complemented value (Total Serviço above zero).
QString RecusaCTeReferenciado(QSqlDatabase db, const DadosCTe& d, const EmitenteTransporte& e);

// Fills the (fresh) model. Empty when filled; otherwise the refusal (a globalised CT-e of fewer than
// five notes, an ICMS code the layout has no group for, the emitter's tax regime missing) or the
// message of the first missing datum of the sender, the model left as far as it got.
// A station whose CT-e emission form is a contingency: refused before anything is filled.
inline const QString kContingenciaCTe =
    QStringLiteral("A forma de emissão do CT-e configurada é de contingência, que este sistema não emite: escolha \"Normal\" em "
                   "Parâmetros Gerais › Fiscal › CTe/MDFe (\"CTe: Forma de Emissão\") e gere novamente.");
// An emitter without a state registration (empty or "ISENTO"): the CT-e of the normal form carries
// it always, so it is refused before anything is signed.
inline const QString kSemIEEmitenteCTe =
    QStringLiteral("O CT-e exige a inscrição estadual do emitente (ISENTO não é aceito): informe-a em Parâmetros Gerais › "
                   "Emitente (\"Inscrição Estadual\") e gere novamente.");
// dhEmi is the moment `agora` on the shop's wall clock (its state's zone), on the row's date.
QString PreencherCTe(const DadosCTe& d, const EmitenteTransporte& e, cte::TCTe& c,
                     const QDateTime& agora = QDateTime::currentDateTimeUtc());

// The messages of the sender's missing data, in the order they are checked.
struct FaltaCliente {
    const char* campo;
    const char* mensagem;
};
extern const FaltaCliente kFaltasRemetente[8];
// The first missing datum of the sender (empty when none).
QString FaltaNoRemetente(const ClienteTransporte& c);

}  // namespace transportdesk

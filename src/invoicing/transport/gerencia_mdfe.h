#pragma once
// The MDF-e desk headless: the transport desk over the MDF-e component, whose transmission is a
// batch of one manifest polled for its receipt, and the two events of an authorised, open manifest:
// its cancellation and its closing (at the first unloading municipality). Each event opens its
// journal row before it leaves; an answer other than 135 or 155 is shown, and changes nothing.

#include "invoicing/transport/gerencia_transporte.h"

#include <QDate>

#include <vector>

class RIDOzMDFe;

namespace transportdesk {

// Where and when a manifest's trip ended, as the closing event takes it (the user is asked both).
struct LocalEncerramento {
    QDate data;
    int codigoMunicipio = 0;  // the IBGE code of the municipality; its first two digits, the state
};
// Why a closing's place and date cannot go (empty when they can): a date after today or before the
// manifest's emission, a municipality code that is no IBGE code.
QString RecusaEncerramento(const LocalEncerramento& l, const QDate& emissao);
// What the closing offers: the manifest's first unloading municipality (its documents) dated today;
// a code 0 when it has none.
LocalEncerramento EncerramentoProposto(QSqlDatabase db, int numero);
// The states of the municipalities, for the question (their municipalities: MunicipiosDoEstado).
QStringList EstadosEncerramento(QSqlDatabase db);
// The state of a municipality code (empty when unknown).
QString EstadoDoMunicipio(QSqlDatabase db, int codigo);

// A manifest the authority holds open, as "Consulta MDFes não encerrados" lists it.
struct NaoEncerrado {
    int pk = 0;
    QString chave, protocolo;
    int numero = 0;  // the own manifest of that key (0: none in this database)
};
// The listed keys not closed yet, in the order they were listed.
std::vector<NaoEncerrado> LerNaoEncerrados(QSqlDatabase db);

class GerenciaMDFe : public GerenciaTransporte {
public:
    GerenciaMDFe(QSqlDatabase db, nfedesk::DiarioOperacoes& diario, RIDOzMDFe& mdfe, EmitenteTransporte emitente);

    // "Cancelar MDFe" with the justification typed (15 characters at least).
    ResultadoTransporte Cancelar(int numero, const QString& justificativa) override;
    // The closing event ("Encerrar") at the place and date given (none: the first unloading
    // municipality, today); a place or date refused by RecusaEncerramento sends nothing.
    ResultadoTransporte Encerrar(int numero, const std::optional<LocalEncerramento>& local = std::nullopt);

    // "Consulta MDFes não encerrados": the keys the authority holds open for the emitter kept in
    // MDFE_NAO_ENCERRADOS, each once whatever the number of listings (under the table's lock), with
    // the number of the own manifest of that key. The rows added (cStat the answer's).
    ResultadoTransporte ListarNaoEncerrados();
    // "Ações" of a listed key: closed through the own manifest of that key (its authorised XML, the
    // listed row's pk as the batch id); a key without an own authorised manifest is refused.
    ResultadoTransporte EncerrarNaoEncerrado(int pk, const std::optional<LocalEncerramento>& local = std::nullopt);

    RIDOzMDFe& Componente() { return m_mdfe; }

protected:
    std::optional<ResultadoTransporte> ResolverEvento(const nfedesk::OperacaoNFe& op) override;

private:
    ResultadoTransporte EnviarEvento(int numero, nfedesk::TipoOperacao tipo, const QString& justificativa, qint64 lote,
                                     const std::optional<LocalEncerramento>& local = std::nullopt);

    RIDOzMDFe& m_mdfe;
};

}  // namespace transportdesk

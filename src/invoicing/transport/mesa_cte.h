#pragma once
// The CT-e desk headless: "Salvar e Gerar" (the row filled, signed, validated and its signed bytes
// stored), "Alterar", "Transmitir" (those bytes sent by the synchronous reception of layout 4.00,
// never signed again), "Resolver pendências", the export of the authorised XML and the duplicate.
//
// Every request to the authority opens its row in the journal (model 57) on the journal's own
// connection before it leaves and keeps the answer there as soon as it comes; the recording then
// closes it in one transaction (gravacao_transporte.h). An answer lost on the way or a recording that
// failed leaves the row open and listed; settling it records the kept answer, or consults the key:
// the authority is never asked to authorise a document twice. Questions are the caller's, asked
// before these calls.

#include "invoicing/nfe/diario_operacoes.h"
#include "invoicing/transport/gravacao_transporte.h"
#include "invoicing/transport/partes_transporte.h"

#include <QSqlDatabase>
#include <QString>

#include <vector>

class RIDOzCTe;

namespace transportdesk {

struct ResultadoTransporte {
    enum class Tipo {
        Gerado,      // generated and stored
        Autorizado,  // sent and authorised, recorded
        Denegado,    // sent and denied, recorded
        Atualizado,  // the authority already held it: recorded, nothing sent
        Cancelado,   // the cancellation accepted and recorded
        Encerrado,   // the closing accepted and recorded
        Exportado,   // written
        Recusado,    // refused before any request (state, no XML, fill, schema, signature)
        Rejeitado,   // the authority refused it: the row is as it was, sendable again
        NaoGravado,  // the answer came but its recording failed: kept, settled later
        Pendente,    // a journal row of the number is open (another station, or no answer yet)
        SemAlteracao,
    };
    Tipo tipo = Tipo::Recusado;
    int cStat = 0;
    QString mensagem;

    static ResultadoTransporte De(Tipo t, const QString& m, int c = 0)
    {
        ResultadoTransporte r;
        r.tipo = t;
        r.mensagem = m;
        r.cStat = c;
        return r;
    }
};

inline const QString kSemXmlTransporte =
    QStringLiteral("Arquivo XML não encontrado, Favor verificar se o mesmo foi gerado corretamente");

// A transport row as the desks read it before acting.
struct LinhaTransporte {
    int numero = 0;
    Situacao situacao = Situacao::EmDigitacao;
    QString status;
    QString chave;
    QByteArray gerado, transmitido;
};
// The row of that number (numero 0 when none).
LinhaTransporte LerLinhaTransporte(QSqlDatabase db, const Descritor& d, int numero);

class MesaCTe {
public:
    // `cte`: a configured CT-e component (fiscalconfig::ConfigurarCTe); `diario`: the journal on its
    // own connection.
    MesaCTe(QSqlDatabase db, nfedesk::DiarioOperacoes& diario, RIDOzCTe& cte, EmitenteTransporte emitente);

    ResultadoTransporte Gerar(int numero);
    ResultadoTransporte Alterar(int numero);
    ResultadoTransporte Transmitir(int numero);

    struct PendenciaResolvida {
        nfedesk::OperacaoNFe operacao;
        ResultadoTransporte resultado;
    };
    // Each open CT-e row of the journal whose lock is free is settled; one held elsewhere is given
    // back naming its station.
    std::vector<PendenciaResolvida> ResolverPendencias();

    // "Exportar XML": the authorised XML written byte for byte as folder + "CTe_" + number + ".xml".
    ResultadoTransporte Exportar(int numero, const QString& pasta);
    // The row copied under a new number, without status, code, key, protocols, XML, file name or
    // the cancelled mark. The new number.
    int Duplicar(int numero);

    GravacaoTransporte& Gravacao() { return m_gravacao; }
    RIDOzCTe& Componente() { return m_cte; }

private:
    // Loads the stored signed bytes into the component; empty when loaded.
    QString Carregar(const LinhaTransporte& l);
    // Consults the loaded CT-e: true when it brought an answer that was recorded into res.
    bool ConsultarCarregado(int numero, ResultadoTransporte& res);
    ResultadoTransporte GravarCarregado(int numero, ResultadoTransporte::Tipo tipo);
    // Settles an open row of the number (its lock held): empty when the number is free to send.
    std::optional<ResultadoTransporte> Resolver(const nfedesk::OperacaoNFe& op);

    QSqlDatabase m_db;
    nfedesk::DiarioOperacoes& m_diario;
    RIDOzCTe& m_cte;
    EmitenteTransporte m_emitente;
    GravacaoTransporte m_gravacao;
};

}  // namespace transportdesk

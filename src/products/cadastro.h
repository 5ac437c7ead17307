#pragma once
// Rules of the product registry without its window: the save's checks, the save itself (only the
// changed columns; the stock through the stock service; post, audit copies, history and kit
// update in one transaction), code and reference numbers taken under an advisory lock in that
// transaction, the deletion with its blocks, and the duplicate.

#include "platform/decimal.h"
#include "platform/exception.h"
#include "products/estoque.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace cadastro {

class ECadastro : public Exception {
public:
    using Exception::Exception;
};

// This station's parametros_produtos switches the registry reads.
struct ParametrosCadastro {
    int casasDecimais = 2;
    bool controlaArma = false;
    bool desabilitaExcluir = false;
    bool gerarReferencia = false;        // GERAR_REFENCIA_ALPHANUMERICA
    bool validaFiscal = false;
    bool informarJustificativa = false;  // infoRMAR_Justificativa_PRODUTO
    bool alteraUltimaEntrada = false;
    bool manterInformacoes = false;      // MANTER_infoRMACOES_CADASTRO_ANTERIOR
    bool pedirSenhaAlterar = false;
    bool calcularMl = false;
    bool pedirGerenteAlterarEstoque = false;  // PEDIR_GERENTE_ALTERAR_ESTOQUE = 'S'
};
ParametrosCadastro LerParametros(QSqlDatabase db, int estacao);

// A refused save: the text, the control to focus, and how it is shown (a warning, or an
// information box titled "verificar").
struct Recusa {
    QString mensagem;
    QString campo;
    bool verificar = false;
    QString pagina;  // "Geral" or "Fiscal" when the page must change
    bool vazia() const { return mensagem.isEmpty(); }
};

struct DadosVerificacao {
    bool inclusao = true;
    bool codigoAutomatico = false;
    QString codigo;     // as typed
    QString codProd;    // the code when the buttons last toggled
    QString nome;
    QString un;
    QString ncm;
    QString perfilSat;
    Decimal custo;
};
// The checks of the save, in their order; codigoExiste looks a typed code up.
Recusa VerificaGravacao(const DadosVerificacao& d, const ParametrosCadastro& p,
                        const std::function<bool(const QString&)>& codigoExiste);
// A justification typed for a stock change.
Recusa VerificaJustificativa(const QString& justificativa);
bool CodigoExiste(QSqlDatabase db, const QString& codigo);

// Numbers taken inside the save's transaction, under a lock held until it ends.
// The products' numbering lock: whoever writes a new product under a code of its own (an import)
// takes it too, so it waits for a code being taken and finds that product saved.
void TravarCodigosProduto(QSqlDatabase db);
// The lowest free code below 99999 (gaps reused first); ECadastro when there is none.
qint64 GeraCodigoProduto(QSqlDatabase db);
// The four-letter counter after `atual` (empty: AAAA's successor); nullopt after ZZZZ.
std::optional<QString> Sequencia(const QString& atual);
// The reference after the highest one; ECadastro after ZZZZ.
QString GeraReferencia(QSqlDatabase db);

// "Alterado - Tinha 10 alterou para 12"
QString MotivoAlteracaoEstoque(Decimal antes, Decimal depois);

struct Gravacao {
    bool inclusao = true;
    qint64 codigo = 0;           // 0 on an inclusion: generated
    // The columns the user changed (names the form binds; never codigo or estoque).
    std::vector<std::pair<QString, QVariant>> colunas;
    Decimal estoqueAnterior;     // the stock when the alteration began (0 on inclusion)
    Decimal estoque;             // the stock in the record now
    QString justificativa;
    bool atualizarKits = false;  // the user's answer, asked before the save
};
struct ResultadoGravacao {
    qint64 codigo = 0;
    QString referencia;
};
// EEstoqueAlterado when the stock moved since the alteration began; ECadastro for a taken code.
ResultadoGravacao GravarProduto(UFuncoesProdutos::ServicoEstoque& servico, const ParametrosCadastro& p,
                                const Gravacao& g);

struct ResultadoExclusao {
    bool excluido = false;
    QString mensagem;  // the refusal or the failure
};
ResultadoExclusao ExcluirProduto(UFuncoesProdutos::ServicoEstoque& servico, qint64 codigo);

// The columns a duplicate starts with: every column but the code and the registration date, and
// a stock of 0 (no movement explains a copied stock).
QVariantMap DuplicarProduto(QSqlDatabase db, qint64 codigo);

}  // namespace cadastro

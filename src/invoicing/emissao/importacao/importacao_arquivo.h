#pragma once
// ImportarXmlTxt: an NF-e file (TXT layout, else XML) recreated as a note of the entry form under
// its own number, then generated. Everything that can refuse the file or needs the user is done
// before any write: the reading and its checks (leitura_arquivo.h), the target note of that number
// (a note the authority answered, cancelled, voided, with a pending operation or altered at another
// station is refused), the question to overwrite it. The note is then written in one transaction,
// rolled back whole on any failure: the header re-read under a row lock, its items, instalments,
// volumes and references replaced, the recipient found by the digits of its CPF/CNPJ or registered
// under the registry's code lock (a found one keeps its sex), products found by code (numeric) or
// by the imported code, registered when missing (the lowest free code) and left unchanged when
// found, each in a savepoint of its own (a product that cannot be saved is reported and its item
// kept). After the commit the note is generated as "Salvar e Gerar" does.

#include "invoicing/emissao/importacao/leitura_arquivo.h"
#include "invoicing/emissao/nota_nfe.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace nfeimportacao {

inline const QString kStatusArquivoImportado = QStringLiteral("Arquivo Importado");
inline const QString kPerguntaAtualizarNota = QStringLiteral("Já existe uma nota Com este número, deseja atualizar seus dados");

struct OpcoesImportacaoArquivo {
    QString cnpjEmitente;                              // emitente_cnpj of the station's parameters
    std::function<bool(const QString&)> perguntar;     // a yes/no question (none: no)
    std::function<QDate()> hoje;                       // the clock (the system's when empty)
};

struct ResultadoImportacaoArquivo {
    bool importado = false;
    int numero = 0;
    QString mensagem;       // the refusal or the import's error (nothing was written)
    QStringList avisos;     // products that could not be saved; the generation's message
    bool gerada = false;
};

class ImportacaoArquivoNFe {
public:
    ImportacaoArquivoNFe(nfeemissao::NotaNFe& nota, OpcoesImportacaoArquivo opcoes);

    ResultadoImportacaoArquivo ImportarXmlTxt(const QString& aArquivoXML);

private:
    // The target note of the file's number: empty when it may be written, else the refusal.
    // `existe` tells whether a header of that number exists.
    QString VerificarDestino(int numero, bool* existe) const;
    // The note written inside the transaction.
    void Gravar(const TNFe& nfe, bool existe, QStringList& avisos);
    void GravarCabecalho(const TNFe& nfe, int codigoCliente, int codigoTransportadora);
    void GravarItens(const TNFe& nfe, QStringList& avisos);
    void GravarReferencias(const TNFe& nfe);
    QDate Hoje() const;

    nfeemissao::NotaNFe& m_nota;
    OpcoesImportacaoArquivo m_opcoes;
};

}  // namespace nfeimportacao

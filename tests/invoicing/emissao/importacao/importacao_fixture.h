#pragma once
// The import tests' database and documents: the entry form's fixture (natures, customers, the
// store's sequence, a generation stand-in that counts its calls), the fiscal profile every new
// product takes, certificates made by openssl at test time (subject "RAZAO SOCIAL:CNPJ") and NF-e
// files written (and signed) here from the NF-e fixtures.

#include "invoicing/emissao/emissao_fixture.h"
#include "invoicing/emissao/importacao/importacao_arquivo.h"
#include "fiscal/nfe/model/pcnnfe.h"

#include <QTemporaryDir>

namespace importacaotest {

inline const QString kEmitenteImp = QStringLiteral("12345678000195");  // the fixtures' emitter
inline const QString kDestinoImp = QStringLiteral("98765432000198");   // their recipient

// A PKCS#12 file (password "teste") of a new self-signed certificate of that company.
QString CertificadoImp(const QString& nome, const QString& cnpj);

// A note of two goods items (codes 100001 and "ABC-1"), ICMS 00, one volume, paid by slip.
void DocumentoImp(TNFe& nfe, int numero);
// The document's XML, signed with the certificate when one is given.
QByteArray XmlImp(const TNFe& nfe, const QString& pfx = QString());
// A file of the test's folder with these bytes; its path.
QString ArquivoImp(const QString& nome, const QByteArray& bytes);

class Importacao : public emissaotest::Emissao {
protected:
    void SetUp() override;
    void TearDown() override;

    // The import of a file into a new form note; `resposta` answers the overwrite question.
    nfeimportacao::ResultadoImportacaoArquivo importar(const QString& arquivo, bool resposta = true);
    int contar(const QString& sql, const funcoes::Parametros& p = {});
    // Writing an item row of nota2 fails ("falha injetada") when the condition on NEW holds.
    void falharItem(const QString& condicao);

    std::unique_ptr<nfeemissao::NotaNFe> m_nota;
    QStringList perguntas;
};

}  // namespace importacaotest

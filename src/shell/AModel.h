#pragma once
/// Base of the list models split into model, controller and view (the
/// internet-ad list and the customer information): a model holds the rows.
class AModel
{
public:
    /// Empties the model's rows.
    virtual void Clear() = 0;
    virtual ~AModel() = default;
};
